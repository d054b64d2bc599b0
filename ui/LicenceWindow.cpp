#include "LicenceWindow.h"

#include <QPlainTextEdit>
#include <QStringList>

#include "AppTexts.h"

namespace gascalc::ui {
namespace {

// Lines 2 to 28 of the agreement; line 1 is left empty.
QStringList AgreementLines() {
  const QString site = texts::SiteUrl;
  const QString forum = texts::ForumUrl;
  return {
      texts::LicenceCaption,
      "",
      "Лицензионное соглашение на Программное обеспечение.",
      "",
      "Лицензия на использование и дистрибуцию.",
      "",
      "Настоящее соглашение разрешает использовать Программное обеспечение в целях, "
      "определенных разработчиками проекта, форум проекта: " +
          forum + ".",
      "",
      "Никакое лицо или организация не вправе распространять Программное обеспечение за плату "
      "без письменного разрешения правообладателя.",
      "",
      "Файлы Программного обеспечения распространяются по принципу «как есть». НИКАКИХ "
      "ГАРАНТИЙ НЕ ПРЕДОСТАВЛЯЕТСЯ И НЕ ПОДРАЗУМЕВАЕТСЯ. ВЫ ИСПОЛЬЗУЕТЕ ЕГО НА СВОЙ СОБСТВЕННЫЙ "
      "РИСК.",
      "",
      "АВТОР НЕ НЕСЕТ ОТВЕТСТВЕННОСТИ ЗА ПОТЕРЮ ДАННЫХ, ПОВРЕЖДЕНИЯ, ПОТЕРЮ ПРИБЫЛИ ИЛИ ЛЮБЫЕ "
      "ДРУГИЕ ВИДЫ ПОТЕРЬ, СВЯЗАННЫЕ С ИСПОЛЬЗОВАНИЕМ (ПРАВИЛЬНЫМ ИЛИ НЕПРАВИЛЬНЫМ) ДАННОГО "
      "ПРОГРАММНОГО ОБЕСПЕЧЕНИЯ.",
      "",
      "Настоящее соглашение не дает права использовать, копировать, имитировать, сдавать в "
      "аренду, продавать, изменять, декомпилировать, дизассемблировать, разделять на части, "
      "переводить обратно или передавать лицензионную программу",
      "",
      "Любое такое неразрешенное действие немедленно и автоматически прекращает действие "
      "лицензии и может повлечь уголовную и гражданскую ответственность.",
      "",
      "Программное обеспечение используется как часть проекта разработчиков (сайт " + site +
          ", форум " + forum +
          "); соглашаясь использовать его, вы обязуетесь соблюдать правила этого сайта и "
          "форума (см. текст выше).",
      "",
      "Если сайт " + site + " и форум " + forum +
          " прекратят свою работу, прекращает действие и настоящее соглашение: удалите файлы "
          "Программного обеспечения со всех носителей информации и прекратите его использование.",
      "",
      "Если вы не согласны с условиями настоящего соглашения, удалите файлы Программного "
      "обеспечения со всех носителей информации и прекратите его использование.",
      "",
      "",
      QString("Техническая поддержка: ") + texts::SupportMail,
      QString("Информационная поддержка: ") + texts::InfoUrl,
  };
}

}  // namespace

QString LicenceAgreementText() {
  return AgreementLines().join('\n');
}

LicenceWindow::LicenceWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(texts::LicenceCaption);
  setAttribute(Qt::WA_QuitOnClose, false);  // closing it only hides it
  QFont font("MS Sans Serif");
  font.setPixelSize(11);  // 8 pt at 96 dots per inch
  setFont(font);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  move(433, 207);

  licenceText_ = new QPlainTextEdit(this);
  licenceText_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  licenceText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  licenceText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The size is held for good: maximising or dragging changes nothing.
  setFixedSize(650, 600);
  licenceText_->setGeometry(0, 0, 650, 1000);
  licenceText_->setPlainText("\n" + LicenceAgreementText());
}

}  // namespace gascalc::ui
