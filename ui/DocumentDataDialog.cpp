#include "DocumentDataDialog.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace gascalc::ui {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TextOf(const CalculationSettings& settings, std::string_view key) {
  return QString::fromStdString(settings.Text(key));
}

}  // namespace

DocumentData DocumentData::Of(const CalculationSettings& settings, const DocumentSigners& signers) {
  return {.designation = TextOf(settings, kDesignationKey),
          .object = TextOf(settings, kObjectKey),
          .stage = TextOf(settings, kStageKey),
          .date = TextOf(settings, kDateKey),
          .source = TextOf(settings, kSourceKey),
          .signers = signers};
}

void DocumentData::ApplyTo(CalculationSettings& settings) const {
  settings.SetText(kDesignationKey, designation.trimmed().toStdString());
  settings.SetText(kObjectKey, object.trimmed().toStdString());
  settings.SetText(kStageKey, stage.toStdString());
  settings.SetText(kDateKey, date.trimmed().toStdString());
  // The last line break of a text typed in the box is no part of it.
  QString lines = source;
  while (lines.endsWith('\n')) lines.chop(1);
  settings.SetText(kSourceKey, lines.toStdString());
}

std::optional<QString> DocumentData::Problem() const {
  const std::string typed = date.trimmed().toStdString();
  if (!typed.empty()) {
    if (const auto problem = SettingProblem(kDateKey, typed)) {
      return "Дата расчета: " + QString::fromStdString(*problem);
    }
  }
  if (source.size() > DocumentDataDialog::kSourceLength) {
    return QString("Исходные данные: не длиннее %1 знаков.").arg(DocumentDataDialog::kSourceLength);
  }
  return std::nullopt;
}

DocumentDataDialog::DocumentDataDialog(const DocumentData& current, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle("Данные документа");
  const auto edit = [&](const QString& text, const QString& placeholder = {}) {
    auto* line = new QLineEdit(text, this);
    line->setMaxLength(kFieldLength);
    line->setPlaceholderText(placeholder);
    return line;
  };

  auto* calculation = new QFormLayout;
  calculation->addRow(new QLabel("<b>Данные расчета</b> (сохраняются в файле расчета)", this));
  designation_ = edit(current.designation);
  object_ = edit(current.object);
  stage_ = new QComboBox(this);
  stage_->addItem("", QString());
  stage_->addItem("П — проектная документация", FromUtf8(kDesignStage));
  stage_->addItem("Р — рабочая документация", FromUtf8(kWorkingStage));
  stage_->setCurrentIndex(std::max(0, stage_->findData(current.stage)));
  date_ = edit(current.date, "ДД.ММ.ГГГГ, например " + QDate::currentDate().toString("dd.MM.yyyy"));
  source_ = new QPlainTextEdit(current.source, this);
  source_->setTabChangesFocus(true);
  source_->setPlaceholderText(
      "Точка подключения, ее давление, технические условия и другие данные для расчета");
  calculation->addRow("Обозначение (шифр):", designation_);
  calculation->addRow("Объект:", object_);
  calculation->addRow("Стадия:", stage_);
  calculation->addRow("Дата расчета:", date_);
  calculation->addRow("Исходные данные:", source_);

  auto* people = new QFormLayout;
  people->addRow(new QLabel("<b>Организация и подписи</b> (запоминаются программой)", this));
  organisation_ = edit(current.signers.organisation);
  developer_ = edit(current.signers.developer);
  checker_ = edit(current.signers.checker);
  normControl_ = edit(current.signers.normControl);
  chiefEngineer_ = edit(current.signers.chiefEngineer);
  people->addRow("Организация:", organisation_);
  people->addRow("Разраб.:", developer_);
  people->addRow("Пров.:", checker_);
  people->addRow("Н. контр.:", normControl_);
  people->addRow("ГИП:", chiefEngineer_);

  auto* note = new QLabel("Пустое поле печатается пустой графой основной надписи.", this);
  note->setWordWrap(true);
  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  problem_->setStyleSheet("color: #b00000");
  problem_->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &DocumentDataDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &DocumentDataDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(calculation);
  layout->addLayout(people);
  layout->addWidget(note);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
}

DocumentData DocumentDataDialog::Data() const {
  return {.designation = designation_->text(),
          .object = object_->text(),
          .stage = stage_->currentData().toString(),
          .date = date_->text(),
          .source = source_->toPlainText(),
          .signers = {.organisation = organisation_->text(),
                      .developer = developer_->text(),
                      .checker = checker_->text(),
                      .normControl = normControl_->text(),
                      .chiefEngineer = chiefEngineer_->text()}};
}

void DocumentDataDialog::accept() {
  if (const auto problem = Data().Problem()) {
    problem_->setText(*problem);
    problem_->show();
    return;
  }
  QDialog::accept();
}

}  // namespace gascalc::ui
