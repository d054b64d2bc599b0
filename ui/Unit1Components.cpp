// TForm1: the controls, the main menu and the pickers, each control at its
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
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

#include "AppTexts.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "Colours.h"
#include "DtxtCodec.h"
#include "Layout.h"
#include "LengthLimit.h"
#include "MenuAccelerators.h"
#include "Sizing.h"
#include "StartNodePicker.h"
#include "StatusPanels.h"
#include "Unit1.h"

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
  // SetCaption moves the label, so the original edge is kept here. Each new caption is then placed
  // from the design position and not from wherever the last one left it.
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
  // Qt fills the background before this runs, because CreateComponents turns autoFillBackground on
  // for the panel; the callback only draws on top.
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
void TForm1::SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->resize(std::max(label->sizeHint().width(), 1), label->height());
  const int designLeft = label->property("designLeft").toInt();
  // Suppose the inputs begin at 300 and a label is designed at 200. At 130 wide it moves to 170,
  // so that it ends where they begin; at 80 wide it stays at 200. At 320 wide the result would be
  // -20, so it stops at 0 and keeps its first letters in view.
  if (designLeft < layout::InputsLeft) {
    label->move(std::max(0, std::min(designLeft, layout::InputsLeft - label->width())), label->y());
  }
}

// Runs once from the constructor, after the model exists, since CreateGrid attaches it, and before
// FormCreate, which already resizes and resets these controls. The grid, labels and inputs start
// hidden, and OpenCalculation shows them once a calculation has a name. Edit1 stays disabled
// longer, until ComboBox1Change sees a category.
void TForm1::CreateComponents() {
  setWindowTitle(texts::MainCaption);
  // Set before the first show, because changing the flags of a visible window hides it.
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

  ui_.Label1 = MakeLabel(client, texts::Label1Design, layout::Label1);
  ui_.Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ui_.Label4 = MakeLabel(client, texts::Label4, layout::Label4);
  ui_.Label5 = MakeLabel(client, texts::Label5Design, layout::Label5);
  for (QLabel* label : {ui_.Label1, ui_.Label4, ui_.Label5}) SetCaption(label, label->text());

  ui_.ComboBox1 = new QComboBox(client);
  ui_.ComboBox1->setFont(TimesNewRoman());
  ui_.ComboBox1->setGeometry(Place(layout::ComboBox1));
  // The order of the items carries meaning: Category() passes the bare index to CategoryFromIndex,
  // so the second entry, Medium, is chosen as index 1. Reordering this list alone would change
  // which category a choice stands for.
  for (const auto category :
       {NetworkCategory::High, NetworkCategory::Medium, NetworkCategory::Low}) {
    const std::string_view item = CategoryItemText(category);
    ui_.ComboBox1->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
  }
  ui_.ComboBox1->setPlaceholderText(texts::ChooseCategory);
  // Adding items can make the first one current. Index -1 means no choice and lets the placeholder
  // text show.
  ui_.ComboBox1->setCurrentIndex(-1);
  ui_.ComboBox1->hide();
  ui_.ComboBox1->setEnabled(false);
  // activated comes only from the user's choice, so ResetWindow and ClearTable can set the index
  // to -1 without running a recalculation through ComboBox1Change.
  connect(ui_.ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });

  ui_.Edit1 = new QLineEdit(client);
  ui_.Edit1->setFont(TimesNewRoman());
  ui_.Edit1->setGeometry(Place(layout::Edit1));
  ui_.Edit1->hide();
  ui_.Edit1->setEnabled(false);
  // The key filter lets only digits in, but a paste brings any text: no more
  // of it than a line of the file holds.
  LimitLength(ui_.Edit1, kMaxLineBytes,
              [this](const QString& message) { dialogs_->Warning(message); });
  // textChanged also fires for setText, and the code depends on that: when RejectTieIn empties the
  // edit, Edit1Change runs again and puts the "0" in. With textEdited the edit would stay empty
  // and the grid disabled.
  connect(ui_.Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  ui_.Edit1->installEventFilter(this);

  ui_.CheckBox1 = new QCheckBox(QString::fromUtf8(texts::NoiseCheck), client);
  ui_.CheckBox1->setFont(TimesNewRoman(true));
  ui_.CheckBox1->setLayoutDirection(Qt::RightToLeft);  // the caption left of the box
  ui_.CheckBox1->setGeometry(Place(layout::CheckBox1));
  ui_.CheckBox1->hide();
  // clicked is not emitted by setChecked, so only the user's own click starts the two passes.
  connect(ui_.CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

  ui_.Memo1 = new QPlainTextEdit(client);
  ui_.Memo1->setGeometry(Place(layout::Memo1));
  ui_.Memo1->hide();

  ui_.ControlBar1 = new LegendPanel(client, [this](QPainter& painter) { PaintLegend(painter); });
  ui_.ControlBar1->setAutoFillBackground(true);
  QPalette green = ui_.ControlBar1->palette();
  green.setColor(QPalette::Window, kFixedGreen);
  ui_.ControlBar1->setPalette(green);
  ui_.ControlBar1->setGeometry(Place(layout::ControlBar1));

  ui_.StatusBar1 = new StatusPanels({{520, Qt::AlignLeft, texts::Status1Initial}}, client);
  ui_.StatusBar1->setGeometry(Place(layout::StatusBar1));
  // Panels are addressed by position: OpenCalculation writes the calculation's name to panel 1, so
  // a panel inserted in front would receive it instead. The left edges come out at 0, 170, 390 and
  // 470.
  ui_.StatusBar2 = new StatusPanels({{170, Qt::AlignHCenter, texts::Status2Label},
                                     {220, Qt::AlignHCenter, texts::Status2Name},
                                     {80, Qt::AlignHCenter, texts::Status2Time},
                                     {80, Qt::AlignHCenter, texts::Status2Date}},
                                    client);
  ui_.StatusBar2->setGeometry(Place(layout::StatusBar2));

  // Each call places the second widget right after the first, so the chain has to be built from
  // front to back.
  setTabOrder(ui_.StringGrid1, ui_.ComboBox1);
  setTabOrder(ui_.ComboBox1, ui_.Edit1);
  setTabOrder(ui_.Edit1, ui_.CheckBox1);

  ui_.Timer1 = new QTimer(this);
  ui_.Timer1->setInterval(1000);
  connect(ui_.Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  ui_.Timer1->start();
}

// Connects the grid to the model and to the window's handlers. Body cells are drawn through the
// delegate by StringGrid1DrawCell, while row 0 of the table is drawn by the header below.
// ui_.StringGrid1 is assigned first because handlers and paint callbacks reach the grid through
// it.
void TForm1::CreateGrid(QWidget* client) {
  CalcGrid* grid = new CalcGrid(client);
  ui_.StringGrid1 = grid;
  grid->setModel(model_);
  auto* painter = new CellPainter(
      grid, [this](QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) { StringGrid1DrawCell(painter, option, index); });
  grid->setItemDelegate(painter);
  grid->installEventFilter(this);
  connect(grid, &CalcGrid::CellClicked, this,
          [this](const QModelIndex& index) { StringGrid1Click(index); });
  connect(painter, &CellPainter::EditorCreated, this,
          [this](QWidget* editor, const QModelIndex& index) {
            // Editors are made anew as cells are opened, so the filter and the length limit have
            // to be attached to each one here.
            editor->installEventFilter(this);
            if (auto* line = qobject_cast<QLineEdit*>(editor)) {
              LimitLength(line, kMaxLineBytes,
                          [this](const QString& message) { dialogs_->Warning(message); });
              // The editor can stay open while the table changes. A persistent index follows its
              // cell through inserted and removed rows, where a plain QModelIndex kept in the
              // lambda could go stale.
              const QPersistentModelIndex cell(index);
              // textEdited is silent when the editor is filled by setText, so opening a cell does
              // not count as an edit.
              connect(line, &QLineEdit::textEdited, this,
                      [this, cell](const QString& text) { StringGrid1SetEditText(cell, text); });
            }
          });
  grid->setFont(TimesNewRoman());
  grid->setGeometry(Place(layout::StringGrid1));
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(RowHeight + 1);  // a row and its line
  auto* header = new FixedRowHeader(grid, [this](QPainter* painter, const QRect& rect, int col) {
    // The header has its own sections, so the column is checked before the table is asked for row
    // 0. The false argument says that a heading is not the current cell.
    if (col >= 0 && col < ColCount) {
      PaintCellColour(painter, rect, Table().Cell(col, 0), col, false, ui_.StringGrid1->font(),
                      ui_.StringGrid1->palette().color(QPalette::Text));
    }
  });
  // Column widths are stored in the horizontal header, and this call replaces the default one.
  // Widths set before it would be lost, so setColumnWidth comes after.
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

void TForm1::CreateMenu() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(texts::MenuFile);
  ui_.N1 = file->menuAction();
  ui_.N3 = file->addAction(texts::MenuNew, this, [this] { N3Click(); });
  ui_.N5 = file->addAction(texts::MenuSaveAs, this, [this] { N5Click(); });
  // Edit1Change enables saving once a category is chosen and the pressure edit holds text.
  ui_.N5->setEnabled(false);
  ui_.N7 = file->addAction(texts::MenuLoad, this, [this] { N7Click(); });
  ui_.N10 = file->addAction(texts::MenuPrint, this, [this] { N10Click(); });
  ui_.N8 = file->addAction(texts::MenuExit, this, [this] { N8Click(); });
  QMenu* help = bar->addMenu(texts::MenuHelp);
  ui_.N2 = help->menuAction();
  ui_.N6 = help->addAction(texts::MenuAbout, this, [this] { N6Click(); });
  ui_.N9 = help->addAction(texts::MenuMethod, this, [this] { N9Click(); });
  ui_.N11 = help->addAction(texts::MenuLicence, this, [this] { N11Click(); });
  ui_.N4 = bar->addAction(texts::MenuLegendHide, this, [this] { N4Click(); });
  // Runs after the entries are added, so that each menu is complete when its keys are assigned.
  // The casts give the braced list a single element type.
  for (QWidget* menu :
       {static_cast<QWidget*>(bar), static_cast<QWidget*>(file), static_cast<QWidget*>(help)}) {
    AssignAccelerators(menu);
  }
  CreatePopupMenus();
}

void TForm1::CreatePopupMenus() {
  // Captions stay exactly as added: no accelerator marks, nothing dropped.
  ui_.PopupMenu1 = new StartNodePicker(this);
  connect(ui_.PopupMenu1, &StartNodePicker::Picked, this,
          [this](const QString& node) { Vvod(node); });
  ui_.PopupMenu2 = new QMenu(this);
  for (std::string_view diameter : SteelDiameters) {
    // A string_view need not end in a null character, so its length is passed along.
    const QString text = QString::fromUtf8(diameter.data(), static_cast<int>(diameter.size()));
    // The lambda owns a copy of the text, because the loop variable is gone by the time the item
    // is clicked.
    QAction* item =
        ui_.PopupMenu2->addAction(text, this, [this, text] { SteelDiameterClick(text); });
    // Diameter "25" gives the object name "N251".
    item->setObjectName("N" + text + "1");
  }
  ui_.PopupMenu3 = new QMenu(this);
  // Names are paired with SdrChoices by position, so both lists must keep the same length and
  // order.
  const char* sdrNames[] = {"SDR91", "SDR111", "SDR1761"};
  for (std::size_t i = 0; i < SdrChoices.size(); ++i) {
    const SdrChoice& choice = SdrChoices[i];
    QAction* item = ui_.PopupMenu3->addAction(
        QString::fromUtf8(choice.caption.data(), static_cast<int>(choice.caption.size())), this,
        [this, &choice] { SdrClick(choice); });
    item->setObjectName(sdrNames[i]);
  }
  ui_.PopupMenu4 = new QMenu(this);
  // The final digit varies (50 gives "N502", 63 gives "N631"), so these names are listed and not
  // built from the diameter as the steel ones are. The static_assert below catches a differing
  // count but not a differing order.
  const char* peNames[] = {"N502",  "N631",  "N751",  "N901",  "N1101", "N1252", "N1401",
                           "N1601", "N1801", "N2002", "N2251", "N2502", "N2801", "N3151"};
  static_assert(std::size(peNames) == PeOuterDiameters.size());
  for (std::size_t i = 0; i < PeOuterDiameters.size(); ++i) {
    const int outer = PeOuterDiameters[i];
    QAction* item = ui_.PopupMenu4->addAction(QString::number(outer), this,
                                              [this, outer] { PeDiameterClick(outer); });
    item->setObjectName(peNames[i]);
  }
}

}  // namespace gascalc::ui
