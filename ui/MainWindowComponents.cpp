// MainWindow: the controls, the main menu and the pickers, each control at its
// place in the layout table.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include <functional>

#include "AppTexts.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "Colours.h"
#include "DtxtCodec.h"
#include "EditMenu.h"
#include "Layout.h"
#include "LengthLimit.h"
#include "MainWindow.h"
#include "MenuAccelerators.h"
#include "Sizing.h"
#include "StartNodePicker.h"
#include "StatusPanels.h"
#include "VerdictLine.h"

namespace gascalc::ui {
namespace {

QRect Place(const LayoutRect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

QFont TimesNewRoman(bool bold = false) {
  QFont font("Times New Roman");
  font.setPixelSize(13);
  font.setBold(bold);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const char* text, const LayoutRect& rect) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setTextFormat(Qt::PlainText);  // a name is shown as typed, markup and all
  label->setFont(TimesNewRoman(true));
  label->setGeometry(Place(rect));
  label->setProperty("designLeft", rect.x);
  label->hide();
  label->setEnabled(false);
  return label;
}

// The legend panel: its own green background, then whatever the window draws.
class LegendPanel : public QWidget {
 public:
  LegendPanel(QWidget* parent, std::function<void(QPainter&)> paint)
      : QWidget(parent), paint_(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter);
  }

 private:
  std::function<void(QPainter&)> paint_;
};

}  // namespace

// Labels size themselves to their caption, keeping their left edge; the
// labels left of the selector and the edit move left rather than run under them.
void MainWindow::SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->resize(std::max(label->sizeHint().width(), 1), label->height());
  const int designLeft = label->property("designLeft").toInt();
  if (designLeft < layout::InputsLeft) {
    label->move(std::max(0, std::min(designLeft, layout::InputsLeft - label->width())), label->y());
  }
}

void MainWindow::CreateComponents() {
  setWindowTitle(texts::MainCaption);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  QFont windowFont("MS Sans Serif");
  windowFont.setPixelSize(11);  // 8 pt at 96 dots per inch
  setFont(windowFont);

  auto* client = new QWidget(this);
  client->setAutoFillBackground(true);
  QPalette cream = client->palette();
  cream.setColor(QPalette::Window, kCream);
  client->setPalette(cream);
  setCentralWidget(client);

  CreateGrid(client);

  ui_.titleLabel = MakeLabel(client, texts::TitleDesign, layout::TitleLabel);
  ui_.titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ui_.categoryCaption = MakeLabel(client, texts::CategoryCaption, layout::CategoryCaption);
  ui_.tieInCaption = MakeLabel(client, texts::TieInCaptionDesign, layout::TieInCaption);
  for (QLabel* label : {ui_.titleLabel, ui_.categoryCaption, ui_.tieInCaption})
    SetCaption(label, label->text());

  ui_.categorySelector = new QComboBox(client);
  ui_.categorySelector->setFont(TimesNewRoman());
  ui_.categorySelector->setGeometry(Place(layout::CategorySelector));
  for (const auto category :
       {NetworkCategory::High, NetworkCategory::Medium, NetworkCategory::Low}) {
    const std::string_view item = CategoryItemText(category);
    ui_.categorySelector->addItem(
        QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
  }
  ui_.categorySelector->setPlaceholderText(texts::ChooseCategory);
  ui_.categorySelector->setCurrentIndex(-1);
  ui_.categorySelector->hide();
  ui_.categorySelector->setEnabled(false);
  connect(ui_.categorySelector, &QComboBox::activated, this, [this] { CategoryChosen(); });

  ui_.tieInEdit = new QLineEdit(client);
  ui_.tieInEdit->setFont(TimesNewRoman());
  ui_.tieInEdit->setGeometry(Place(layout::TieInEdit));
  ui_.tieInEdit->hide();
  ui_.tieInEdit->setEnabled(false);
  // The key filter lets only digits in, but a paste brings any text: no more
  // of it than a line of the file holds.
  LimitLength(ui_.tieInEdit, kMaxLineBytes,
              [this](const QString& message) { dialogs_->Warning(message); });
  UseMenuWithoutKeyTexts(ui_.tieInEdit);
  connect(ui_.tieInEdit, &QLineEdit::textChanged, this, [this] { TieInChanged(); });
  ui_.tieInEdit->installEventFilter(this);

  ui_.noiseCheckBox = new QCheckBox(QString::fromUtf8(texts::NoiseCheck), client);
  ui_.noiseCheckBox->setFont(TimesNewRoman(true));
  ui_.noiseCheckBox->setLayoutDirection(Qt::RightToLeft);  // the caption left of the box
  ui_.noiseCheckBox->setGeometry(Place(layout::NoiseCheckBox));
  ui_.noiseCheckBox->hide();
  connect(ui_.noiseCheckBox, &QCheckBox::clicked, this, [this] { NoiseToggled(); });

  ui_.methodLabel = new QLabel(client);
  ui_.methodLabel->setTextFormat(Qt::PlainText);
  ui_.methodLabel->setFont(TimesNewRoman());
  ui_.methodLabel->setGeometry(Place(layout::MethodLabel));
  ui_.methodLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_.methodLabel->setToolTip(QString(texts::MenuParameters) + " (" + texts::ParametersShortcut +
                              ")");
  ui_.methodLabel->hide();

  ui_.verdictLine = new VerdictLine(
      [this]() -> std::optional<VerdictLine::Job> {
        const PressureRequirement requirement = settings_.Requirement(Category());
        if (calcName_.isEmpty() || !requirement.Any()) return std::nullopt;
        return VerdictLine::Job{Table().Snapshot(), Settings(), requirement};
      },
      client);
  ui_.verdictLine->setTextFormat(Qt::PlainText);
  ui_.verdictLine->setFont(TimesNewRoman());
  ui_.verdictLine->setGeometry(Place(layout::VerdictLine));

  ui_.legendPanel = new LegendPanel(client, [this](QPainter& painter) { PaintLegend(painter); });
  ui_.legendPanel->setAutoFillBackground(true);
  QPalette green = ui_.legendPanel->palette();
  green.setColor(QPalette::Window, kFixedGreen);
  ui_.legendPanel->setPalette(green);
  ui_.legendPanel->setGeometry(Place(layout::LegendPanel));

  ui_.hintBar = new StatusPanels({{520, Qt::AlignLeft, texts::HintBarInitial}}, client);
  ui_.hintBar->setGeometry(Place(layout::HintBar));
  ui_.statusBar = new StatusPanels({{170, Qt::AlignHCenter, texts::StatusNameLabel},
                                    {220, Qt::AlignHCenter, texts::StatusName},
                                    {80, Qt::AlignHCenter, texts::StatusTime},
                                    {80, Qt::AlignHCenter, texts::StatusDate}},
                                   client);
  ui_.statusBar->setGeometry(Place(layout::StatusBar));

  setTabOrder(ui_.grid, ui_.categorySelector);
  setTabOrder(ui_.categorySelector, ui_.tieInEdit);
  setTabOrder(ui_.tieInEdit, ui_.noiseCheckBox);

  ui_.clockTimer = new QTimer(this);
  ui_.clockTimer->setInterval(1000);
  connect(ui_.clockTimer, &QTimer::timeout, this, [this] { ClockTick(); });
  ui_.clockTimer->start();
}

void MainWindow::CreateGrid(QWidget* client) {
  CalcGrid* grid = new CalcGrid(client);
  ui_.grid = grid;
  grid->setModel(model_);
  auto* painter =
      new CellPainter(grid, [this](QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) { DrawCell(painter, option, index); });
  grid->setItemDelegate(painter);
  grid->installEventFilter(this);
  connect(grid, &CalcGrid::CellClicked, this,
          [this](const QModelIndex& index) { CellClicked(index); });
  connect(painter, &CellPainter::EditorCreated, this,
          [this](QWidget* editor, const QModelIndex& index) {
            editor->installEventFilter(this);
            if (auto* line = qobject_cast<QLineEdit*>(editor)) {
              LimitLength(line, kMaxLineBytes,
                          [this](const QString& message) { dialogs_->Warning(message); });
              UseMenuWithoutKeyTexts(line);
              const QPersistentModelIndex cell(index);
              connect(line, &QLineEdit::textEdited, this,
                      [this, cell](const QString& text) { CellTextEdited(cell, text); });
            }
          });
  grid->setFont(TimesNewRoman());
  grid->setGeometry(Place(layout::Grid));
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A row and its line, whatever least height the style would give a header
  // section (Windows's is taller, and would hide the last rows the grid is
  // laid out for).
  grid->verticalHeader()->setMinimumSectionSize(RowHeight + 1);
  grid->verticalHeader()->setDefaultSectionSize(RowHeight + 1);
  auto* header = new FixedRowHeader(grid, [this](QPainter* painter, const QRect& rect, int col) {
    if (col >= 0 && col < ColCount) {
      PaintCellColour(painter, rect, Table().Cell(col, 0), col, false, ui_.grid->font(),
                      ui_.grid->palette().color(QPalette::Text));
    }
  });
  grid->setHorizontalHeader(header);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setFixedHeight(RowHeight + 1);
  for (int col = 0; col < ColCount; ++col) grid->setColumnWidth(col, ColumnWidths[col]);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Typing opens the editor in the columns that take it (the model says which).
  grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
  grid->setTabKeyNavigation(true);
  grid->setWordWrap(false);
  grid->hide();
  grid->setEnabled(false);
}

void MainWindow::CreateMenu() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(texts::MenuFile);
  ui_.fileMenu = file->menuAction();
  ui_.newCalculationAction = file->addAction(texts::MenuNew, this, [this] { NewCalculation(); });
  ui_.saveAsAction = file->addAction(texts::MenuSaveAs, this, [this] { SaveAs(); });
  ui_.saveAsAction->setEnabled(false);
  ui_.loadAction = file->addAction(texts::MenuLoad, this, [this] { Load(); });
  ui_.printAction = file->addAction(texts::MenuPrint, this, [this] { PrintReport(); });
  // After the file's commands, so that every one of them keeps its letter.
  ui_.parametersAction = file->addAction(texts::MenuParameters, this, [this] { EditParameters(); });
  ui_.parametersAction->setShortcut(QKeySequence(texts::ParametersShortcut));
  ui_.parametersAction->setShortcutContext(Qt::WindowShortcut);
  ui_.exitAction = file->addAction(texts::MenuExit, this, [this] { Exit(); });
  QMenu* help = bar->addMenu(texts::MenuHelp);
  ui_.helpMenu = help->menuAction();
  ui_.aboutAction = help->addAction(texts::MenuAbout, this, [this] { ShowAbout(); });
  ui_.methodNoteAction = help->addAction(texts::MenuMethod, this, [this] { ShowMethodNote(); });
  ui_.licenceAction = help->addAction(texts::MenuLicence, this, [this] { ShowLicence(); });
  ui_.legendAction = bar->addAction(texts::MenuLegendHide, this, [this] { ToggleLegend(); });
  for (QWidget* menu :
       {static_cast<QWidget*>(bar), static_cast<QWidget*>(file), static_cast<QWidget*>(help)}) {
    AssignAccelerators(menu);
  }
  CreatePopupMenus();
}

void MainWindow::CreatePopupMenus() {
  // Captions stay exactly as added: no accelerator marks, nothing dropped.
  ui_.startNodePicker = new StartNodePicker(this);
  connect(ui_.startNodePicker, &StartNodePicker::Picked, this,
          [this](const QString& node) { StartNodePicked(node); });
  ui_.steelDiameterMenu = new QMenu(this);
  for (std::string_view diameter : SteelDiameters) {
    const QString text = QString::fromUtf8(diameter.data(), static_cast<int>(diameter.size()));
    ui_.steelDiameterMenu->addAction(text, this, [this, text] { SteelDiameterPicked(text); });
  }
  ui_.sdrMenu = new QMenu(this);
  for (const SdrChoice& choice : SdrChoices) {
    ui_.sdrMenu->addAction(
        QString::fromUtf8(choice.caption.data(), static_cast<int>(choice.caption.size())), this,
        [this, &choice] { SdrPicked(choice); });
  }
  ui_.peDiameterMenu = new QMenu(this);
  for (const int outer : PeOuterDiameters) {
    ui_.peDiameterMenu->addAction(QString::number(outer), this,
                                  [this, outer] { PeDiameterPicked(outer); });
  }
}

}  // namespace gascalc::ui
