#include "WindowFixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "Application.h"
#include "CalcTableModel.h"
#include "DtxtFile.h"
#include "TestData.h"

namespace gascalc::ui {

Window MakeWindow() {
  UseLayoutFonts();
  auto dialogs = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs* raw = dialogs.get();
  Window window{raw, std::make_unique<MainWindow>(std::move(dialogs))};
  // Every window test also checks that the model keeps Qt's rules.
  CalcTableModel& model = window.form->TableModel();
  new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                               &model);
  return window;
}

Window OpenWindow(const QString& name) {
  Window window = MakeWindow();
  window.dialogs->promptAnswers << name;
  window.form->NewCalculation();
  return window;
}

Window OpenReadyWindow(int category, const QString& tieIn) {
  Window window = OpenWindow("1");
  MainWindow& form = *window.form;
  ChooseCategory(form, category);
  form.Controls().tieInEdit->setText(tieIn);
  form.show();
  if (!QTest::qWaitForWindowActive(&form)) qWarning("window not active");
  return window;
}

void TableDoor::SetCell(int col, int row, std::string text) {
  form_.TableModel().Change([&](CalcTable& table) { table.SetCell(col, row, std::move(text)); });
}

void TableDoor::SetRowCount(int rows) {
  form_.TableModel().Change([&](CalcTable& table) { table.SetRowCount(rows); });
}

void TableDoor::SetNumberedRows(int rows) {
  form_.TableModel().Change([&](CalcTable& table) {
    table.SetRowCount(rows);
    for (int row = 1; row < rows; ++row) table.SetCell(ColNo, row, std::to_string(row));
  });
}

void TableDoor::FillSegment(int row, std::string flow, std::string length, std::string material,
                            std::string diameter) {
  SetCell(ColFlow, row, std::move(flow));
  SetCell(ColLength, row, std::move(length));
  SetCell(ColMaterial, row, std::move(material));
  SetCell(ColDiameter, row, std::move(diameter));
}

QString Cell(const MainWindow& form, int col, int row) {
  return QString::fromUtf8(form.Table().Cell(col, row));
}

void ChooseCategory(MainWindow& form, int index) {
  form.Controls().categorySelector->setCurrentIndex(index);
  emit form.Controls().categorySelector->activated(index);
}

void RunPass(MainWindow& form) {
  QCheckBox* noise = form.Controls().noiseCheckBox;
  emit noise->clicked(noise->isChecked());
}

QColor EditColour(const MainWindow& form) {
  return form.Controls().tieInEdit->palette().color(QPalette::Base);
}

QColor ComboColour(const MainWindow& form) {
  return form.Controls().categorySelector->palette().color(QPalette::Button);
}

bool PasteByContextMenu(QLineEdit* edit) {
  const QPoint at = edit->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
  QCoreApplication::sendEvent(edit, &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  // The user reads the menu before picking from it; closed before it is up,
  // it takes the cell editor down with it.
  if (!menu || !QTest::qWaitForWindowExposed(menu)) return false;
  // The item by its text in the language the edit speaks, a key text beside
  // it or not.
  const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
  for (QAction* action : menu->actions()) {
    if (action->text().section('\t', 0, 0) == paste) {
      menu->close();
      action->trigger();
      return true;
    }
  }
  menu->close();
  return false;
}

QString TestFile(const QString& name) {
  return QString::fromStdString(testing::TestDataPath(name.toStdString()));
}

QString SaveNetworkWith(const QString& path, const std::function<void(DtxtDocument&)>& change,
                        TextEncoding encoding) {
  DtxtDocument document = LoadDtxtFile(TestFile("network-high.dtxt"));
  change(document);
  SaveDtxtFile(path, document.header, document.table, encoding, document.settings);
  return path;
}

}  // namespace gascalc::ui
