#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTime>
#include <QTimer>

#include <exception>
#include <functional>
#include <optional>

#include "AppTexts.h"
#include "CalcError.h"
#include "CalcGrid.h"
#include "CalcTableModel.h"
#include "Colours.h"
#include "DtxtFile.h"
#include "GridRules.h"
#include "Report.h"
#include "MenuAccelerators.h"
#include "Numbers.h"
#include "Sizing.h"
#include "StartNodePicker.h"
#include "StatusPanels.h"
#include "Unit3.h"
#include "VisibleText.h"

namespace gascalc::ui {
namespace {

constexpr QSize kClientSize(688, 479);

QFont TimesNewRoman(bool bold = false) {
  QFont font("Times New Roman");
  font.setPixelSize(13);
  font.setBold(bold);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const char* text, QRect geometry) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setTextFormat(Qt::PlainText);  // a name is shown as typed, markup and all
  label->setFont(TimesNewRoman(true));
  label->setGeometry(geometry);
  label->setProperty("designLeft", geometry.left());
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

// The character a key event types, as a character-key event carries it:
// backspace 8, Enter 13 (Ctrl+Enter 10), Escape 27, Ctrl+letter 1 to 26 and
// Ctrl+[ \ ] 27 to 29, or the typed character (0x7f for any other than
// ASCII, which every filter refuses). Nothing for keys that type no
// character: arrows, Tab (which moves the current cell), Delete, function
// keys, and Alt combinations, which belong to the menu.
std::optional<char> CharacterKey(const QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  const bool control = modifiers & Qt::ControlModifier;
  const int key = event->key();
  switch (key) {
    case Qt::Key_Backspace:
      return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return control ? '\n' : kEnter;
    case Qt::Key_Escape:
      return '\x1b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return std::nullopt;
    default:
      break;
  }
  if (control) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>(key - Qt::Key_A + 1);
    if (key >= Qt::Key_BracketLeft && key <= Qt::Key_BracketRight) {
      return static_cast<char>(key - Qt::Key_BracketLeft + 27);
    }
    return std::nullopt;
  }
  const QString text = event->text();
  if (text.size() != 1) return std::nullopt;
  const QChar c = text.front();
  if (c.unicode() < 0x80) return static_cast<char>(c.unicode());
  return '\x7f';  // some other character: the filters refuse it
}

// Labels size themselves to their caption, keeping their left edge; the
// labels left of the selector and the edit move left rather than run under them.
void SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->resize(std::max(label->sizeHint().width(), 1), label->height());
  constexpr int kInputsLeft = 216 - 4;
  const int designLeft = label->property("designLeft").toInt();
  if (designLeft < kInputsLeft) {
    label->move(std::max(0, std::min(designLeft, kInputsLeft - label->width())), label->y());
  }
}

}  // namespace

TForm1::TForm1(std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)) {
  // The windows are laid out for MS Sans Serif; its nearest narrow
  // counterpart here is Arial's metric twin.
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  if (!dialogs_) dialogs_ = std::make_unique<QtUserDialogs>(this);
  model_ = new CalcTableModel(table_, this);
  CreateComponents();
  CreateMenu();
  FormCreate();
}

// A window destroyed while shown is closed on the way: that asks nothing.
// The grid and its model go first, while the table they show still exists.
TForm1::~TForm1() {
  destroying_ = true;
  delete StringGrid1;
  delete model_;
}

void TForm1::CreateComponents() {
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

  StringGrid1 = new CalcGrid(client);
  StringGrid1->setModel(model_);
  StringGrid1->setItemDelegate(new CellPainter(
      StringGrid1,
      [this](QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
        StringGrid1DrawCell(painter, option, index);
      }));
  StringGrid1->installEventFilter(this);
  connect(StringGrid1, &CalcGrid::CellClicked, this,
          [this](const QModelIndex& index) { StringGrid1Click(index); });
  connect(StringGrid1, &CalcGrid::EditorCreated, this,
          [this](QWidget* editor, const QModelIndex& index) {
            editor->installEventFilter(this);
            if (auto* line = qobject_cast<QLineEdit*>(editor)) {
              const QPersistentModelIndex cell(index);
              connect(line, &QLineEdit::textEdited, this,
                      [this, cell](const QString& text) { StringGrid1SetEditText(cell, text); });
            }
          });
  StringGrid1->setFont(TimesNewRoman());
  StringGrid1->setGeometry(GridLeft, GridTop, 1000, 57);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(RowHeight + 1);  // a row and its line
  auto* header = new FixedRowHeader(StringGrid1, [this](QPainter* painter, const QRect& rect, int col) {
    if (col >= 0 && col < ColCount) {
      PaintCellColour(painter, rect, table_.Cell(col, 0), col, false, StringGrid1->font(),
                      StringGrid1->palette().color(QPalette::Text));
    }
  });
  StringGrid1->setHorizontalHeader(header);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setFixedHeight(RowHeight + 1);
  for (int col = 0; col < ColCount; ++col) StringGrid1->setColumnWidth(col, ColumnWidths[col]);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Typing opens the editor in the columns that take it (the model says which).
  StringGrid1->setEditTriggers(
      QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
      QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
  StringGrid1->setTabKeyNavigation(true);
  StringGrid1->setWordWrap(false);
  StringGrid1->hide();
  StringGrid1->setEnabled(false);

  Label1 = MakeLabel(client, texts::Label1Design, {246, 8, 135, 15});
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label4 = MakeLabel(client, texts::Label4, {40, 32, 163, 15});
  Label5 = MakeLabel(client, texts::Label5Design, {16, 64, 188, 15});
  for (QLabel* label : {Label1, Label4, Label5}) SetCaption(label, label->text());

  ComboBox1 = new QComboBox(client);
  ComboBox1->setFont(TimesNewRoman());
  ComboBox1->setGeometry(216, 32, 265, 23);
  for (const auto category : {NetworkCategory::High, NetworkCategory::Medium, NetworkCategory::Low}) {
    const std::string_view item = CategoryItemText(category);
    ComboBox1->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
  }
  ComboBox1->setPlaceholderText(texts::ChooseCategory);
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->hide();
  ComboBox1->setEnabled(false);
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });

  Edit1 = new QLineEdit(client);
  Edit1->setFont(TimesNewRoman());
  Edit1->setGeometry(216, 64, 265, 23);
  Edit1->hide();
  Edit1->setEnabled(false);
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  Edit1->installEventFilter(this);

  CheckBox1 = new QCheckBox(QString::fromUtf8(texts::NoiseCheck), client);
  CheckBox1->setFont(TimesNewRoman(true));
  CheckBox1->setLayoutDirection(Qt::RightToLeft);  // the caption left of the box
  CheckBox1->setGeometry(16, 104, 257, 17);
  CheckBox1->hide();
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

  Memo1 = new QPlainTextEdit(client);
  Memo1->setGeometry(680, 344, 681, 177);
  Memo1->hide();

  ControlBar1 = new LegendPanel(client, [this](QPainter& painter) { PaintLegend(painter); });
  ControlBar1->setAutoFillBackground(true);
  QPalette green = ControlBar1->palette();
  green.setColor(QPalette::Window, kFixedGreen);
  ControlBar1->setPalette(green);
  ControlBar1->setGeometry(0, 374, 737, LegendHeight);

  StatusBar1 = new StatusPanels({{520, Qt::AlignLeft, texts::Status1Initial}}, client);
  StatusBar1->setGeometry(0, 430, kClientSize.width(), 25);
  StatusBar2 = new StatusPanels({{170, Qt::AlignHCenter, texts::Status2Label},
                                 {220, Qt::AlignHCenter, texts::Status2Name},
                                 {80, Qt::AlignHCenter, texts::Status2Time},
                                 {80, Qt::AlignHCenter, texts::Status2Date}},
                                client);
  StatusBar2->setGeometry(0, 455, kClientSize.width(), 24);

  setTabOrder(StringGrid1, ComboBox1);
  setTabOrder(ComboBox1, Edit1);
  setTabOrder(Edit1, CheckBox1);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
}

void TForm1::CreateMenu() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(texts::MenuFile);
  N1 = file->menuAction();
  N3 = file->addAction(texts::MenuNew, this, [this] { N3Click(); });
  N5 = file->addAction(texts::MenuSaveAs, this, [this] { N5Click(); });
  N5->setEnabled(false);
  N7 = file->addAction(texts::MenuLoad, this, [this] { N7Click(); });
  N10 = file->addAction(texts::MenuPrint, this, [this] { N10Click(); });
  N8 = file->addAction(texts::MenuExit, this, [this] { N8Click(); });
  QMenu* help = bar->addMenu(texts::MenuHelp);
  N2 = help->menuAction();
  N6 = help->addAction(texts::MenuAbout, this, [this] { N6Click(); });
  N9 = help->addAction(texts::MenuMethod, this, [this] { N9Click(); });
  N11 = help->addAction(texts::MenuLicence, this, [this] { N11Click(); });
  N4 = bar->addAction(texts::MenuLegendHide, this, [this] { N4Click(); });
  for (QWidget* menu : {static_cast<QWidget*>(bar), static_cast<QWidget*>(file),
                        static_cast<QWidget*>(help)}) {
    AssignAccelerators(menu);
  }
  CreatePopupMenus();
}

template <typename Body>
void TForm1::Handle(Body&& body) {
  try {
    body();
  } catch (const std::exception& error) {
    model_->SyncWithTable();
    const QString message = QString::fromUtf8(error.what());
    if (StringGrid1->OpenEditor()) {
      // The box would take the focus from the cell editor, which then closes
      // and goes while its own signal is still running: show it right after.
      QMetaObject::invokeMethod(
          this, [this, message] { dialogs_->Error(message); }, Qt::QueuedConnection);
    } else {
      dialogs_->Error(message);
    }
    return;
  }
  model_->SyncWithTable();
}

NetworkCategory TForm1::Category() const {
  return CategoryFromIndex(ComboBox1->currentIndex());
}

void TForm1::RecalcTable() {
  table_.RecalcTable(
      PassSettings{.params = Params, .category = Category(), .noise = CheckBox1->isChecked()});
}

void TForm1::PropagatePressures() {
  table_.PropagatePressures();
}

// ---- Size of the window and the grid ----

int TForm1::WindowHeight() const {
  return frameGeometry().height();
}
int TForm1::WindowWidth() const {
  return frameGeometry().width();
}

int TForm1::InitialHeight() const {
  return initialSize_.height() + WindowHeight() - height();
}
int TForm1::InitialWidth() const {
  return initialSize_.width() + WindowWidth() - width();
}

int TForm1::MaxWindowHeight() const {
  const QScreen* where = screen();
  return where ? where->availableGeometry().height() : WindowHeight();
}

void TForm1::SetWindowHeight(int outerHeight) {
  // A maximised window's size is the window manager's until it is restored.
  if (isMaximized() || isFullScreen() || windowManagerSizing_) return;
  outerHeight = std::min(outerHeight, MaxWindowHeight());
  const int inner = outerHeight - (WindowHeight() - height());
  if (inner == height()) return;
  // A window growing past the screen's bottom moves up to stay on it.
  if (const QScreen* where = screen(); where && isVisible()) {
    const QRect available = where->availableGeometry();
    const int overflow = frameGeometry().top() + outerHeight - (available.bottom() + 1);
    if (overflow > 0) move(x(), std::max(available.top(), frameGeometry().top() - overflow));
  }
  resize(width(), inner);
  SizeChanged();
}

void TForm1::SetWindowWidth(int outerWidth) {
  if (isMaximized() || isFullScreen() || windowManagerSizing_) return;
  if (const QScreen* where = screen()) {
    outerWidth = std::min(outerWidth, where->availableGeometry().width());
  }
  const int inner = outerWidth - (WindowWidth() - width());
  if (inner == width()) return;
  resize(inner, height());
  SizeChanged();
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  FrameMaybeChanged();
  if (centredOnce_) return;
  centredOnce_ = true;
  if (const QScreen* where = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
  }
}

void TForm1::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FrameMaybeChanged();
}

// The window manager tells the frame's size only after the window is shown;
// that changes the outer size as any resize does.
void TForm1::FrameMaybeChanged() {
  const QSize frame = frameGeometry().size() - size();
  if (frame == lastFrame_) return;
  lastFrame_ = frame;
  FormResize();
}

// A size the window manager or the user gave (a drag, a maximise, a
// restore, a tiling layout) runs FormResize like any other, but the window
// does not size itself back against it: that would fight the manager for
// ever.
void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  windowManagerSizing_ = event->spontaneous();
  SizeChanged();
  windowManagerSizing_ = false;
}

// Every change of the window's size, from code or from the platform, runs
// FormResize once, at once.
void TForm1::SizeChanged() {
  if (size() == lastSize_) return;
  lastSize_ = size();
  LayOutClient();
  FormResize();
}

// The client area: the window less its frame and menu bar. Computed rather
// than read from the central widget, whose size the layout sets only once the
// window is shown.
QSize TForm1::ClientSize() const {
  const QMenuBar* bar = menuBar();
  const int menu =
      bar->hasHeightForWidth() ? bar->heightForWidth(width()) : bar->sizeHint().height();
  return {width(), height() - menu};
}

// Keeps the bottom-anchored controls at the bottom of the client area and
// Label1 at its share of the width.
void TForm1::LayOutClient() {
  const QSize client = ClientSize();
  StatusBar2->setGeometry(0, client.height() - 24, client.width(), 24);
  StatusBar1->setGeometry(0, client.height() - 49, client.width(), 25);
  ControlBar1->move(0, client.height() - LegendBottomGap);
  const int centre = (246 + 135 / 2) * client.width() / kClientSize.width();
  Label1->move(centre - Label1->width() / 2, Label1->y());
}

void TForm1::FitGrid() {
  const int width = FittedGridWidth(GridCrowded);
  int height = GridCrowded ? StringGrid1->height() : FittedGridHeight(table_.RowCount());
  // However tall the table, the grid never reaches past the screen: it scrolls.
  const int nonClient = WindowHeight() - ClientSize().height();
  const int tallest = MaxWindowHeight() - nonClient - GridTop - LegendBottomGap;
  height = std::max(std::min(height, tallest), FittedGridHeight(2));
  StringGrid1->resize(width, height);
}

void TForm1::FormResize() {
  GridCrowded = 0;
  if (RoomAllowsFit(GridRoom(WindowHeight(), StringGrid1->height()))) FitGrid();
  SetWindowWidth(WindowWidthForGrid(StringGrid1->width()));
}

// ---- Life of a calculation ----

void TForm1::FormCreate() {
  // The client area is laid out 688 × 479; the menu bar comes on top of it.
  resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
  initialSize_ = size();
  SizeChanged();
  ResetWindow();
  ClearTable();
}

void TForm1::ResetWindow() {
  table_.ResetWindow();
  ComboBox1->setCurrentIndex(-1);
  FitGrid();
  SetWindowWidth(StringGrid1->width());
  Edit1->setText("");
  Edit1->setEnabled(false);
  StringGrid1->hide();
  StringGrid1->setEnabled(false);
  ComboBox1->setEnabled(false);
  CheckBox1->hide();
  Label1->setEnabled(false);
  Label4->setEnabled(false);
  Label5->setEnabled(false);
  LegendState = 0;
  SetEditColour(kSilver);
  SetComboColour(kSilver);
  table_.SetCell(ColStartPressure, 1, "");
  SetWindowHeight(InitialHeight());
  SetWindowWidth(InitialWidth());
  ClearTable();
}

void TForm1::ClearTable() {
  table_.ClearTable();
  ComboBox1->setCurrentIndex(-1);
  SetWindowWidth(StringGrid1->width());
  Edit1->setEnabled(false);
  Edit1->setText("");
  FitGrid();
  CalcName.clear();
  model_->SyncWithTable();
}

void TForm1::OpenCalculation() {
  StringGrid1->setEnabled(true);
  ComboBox1->setEnabled(true);
  StatusBar2->SetPanelText(1, CalcName);
  StringGrid1->show();
  CheckBox1->show();
  Label1->setEnabled(true);
  Label4->setEnabled(true);
  Label5->setEnabled(true);
  SetCaption(Label1, texts::Label1Prefix + CalcName);
  LayOutClient();
  Label1->show();
  Label4->show();
  Label5->show();
  ComboBox1->show();
  Edit1->show();
}

void TForm1::N3Click() {
  Handle([&] {
    const auto askName = [&] {
      // A name the file could not hold is refused at once, and the prompt
      // comes back with it for mending.
      QString typed;
      for (;;) {
        CalcName = dialogs_->PromptText(texts::NamePromptTitle, texts::NamePrompt, typed);
        const auto problem = UnwritableReason(CalcName.toStdString());
        if (!problem) break;
        dialogs_->Warning(QString::fromStdString("В названии расчета " + *problem +
                                                 ". Исправьте название."));
        typed = CalcName;
      }
      if (!CalcName.isEmpty()) {
        OpenCalculation();
      } else {
        StringGrid1->setEnabled(false);
        ComboBox1->setEnabled(false);
      }
    };
    if (!CalcName.isEmpty() && dialogs_->Confirm(texts::AskNewCalculation)) {
      ResetWindow();
      SetCaption(Label1, texts::Label1Prefix);
      LayOutClient();
      askName();
    }
    if (CalcName.isEmpty()) {
      ClearTable();
      askName();
    }
  });
}

void TForm1::ComboBox1Change() {
  Handle([&] {
    const int index = ComboBox1->currentIndex();
    if (index == 0 || index == 1) {
      table_.SetCategoryHeaders(Category());
      SetCaption(Label5, texts::Label5Mpa);
      Edit1->setEnabled(true);
      SetComboColour(kCream);
    }
    if (index == 2) {
      table_.SetCategoryHeaders(Category());
      SetCaption(Label5, texts::Label5Pa);
      SetComboColour(kCream);
      Edit1->setEnabled(true);
    }
    if (index >= 0 && index <= 2) {
      StatusBar1->SetPanelText(0, texts::CategoryHints[index]);
      Params.FollowCategory(Category());
    }
    RecalcTable();
  });
}

double TForm1::TieInValue() const {
  const QString text = Edit1->text();
  if (const auto value = ReadNumber(text.toStdString())) return *value;
  throw CalcError(Quoted(text.toStdString()) +
                  " не является числом: введите давление газа в "
                  "точке врезки цифрами, с десятичной запятой.");
}

// The tie-in pressure breaks the category's limit: say so and fall back to "0".
void TForm1::RejectTieIn() {
  StringGrid1->setEnabled(false);
  dialogs_->Message(texts::BadTieIn);
  Edit1->setText("");
}

void TForm1::Edit1Change() {
  Handle([&] {
    const NetworkCategory category = Category();
    if (category != NetworkCategory::None && !Edit1->text().isEmpty()) N5->setEnabled(true);
    if (Edit1->text().isEmpty()) {
      Edit1->setText("0");
      Edit1->setSelection(0, 1);  // the next digit typed replaces the "0"
    }
    // The limits are inclusive: 1,2 MPa for high and medium, 5000 Pa for low
    // pressure, and 0,3 MPa on top for medium pressure.
    const auto checkLimit = [&](double limit) {
      if (TieInValue() > limit) {
        SetEditColour(kSilver);
        RejectTieIn();
      } else {
        StringGrid1->setEnabled(true);
        SetEditColour(kCream);
      }
    };
    if (category == NetworkCategory::High || category == NetworkCategory::Medium) checkLimit(1.2);
    if (category == NetworkCategory::Low) checkLimit(5000);
    if (category == NetworkCategory::Medium) {
      if (TieInValue() > 0.3) {
        RejectTieIn();  // the edit keeps its colour here
      } else {
        StringGrid1->setEnabled(true);
      }
    } else {
      StringGrid1->setEnabled(true);
    }
    table_.SetCell(ColStartPressure, 1, Edit1->text().toStdString());
    RecalcTable();
    PropagatePressures();
  });
}

void TForm1::CheckBox1Click() {
  Handle([&] {
    RecalcTable();
    PropagatePressures();
  });
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (destroying_ || dialogs_->Confirm(texts::AskExit)) {
    if (Form3) Form3->close();
    event->accept();
  } else {
    event->ignore();
  }
}

void TForm1::N8Click() {
  close();
}

// ---- Files ----

void TForm1::N5Click() {
  Handle([&] {
    Memo1->clear();
    const QString path = dialogs_->SaveFileName();
    if (!path.isEmpty()) {
      const DtxtHeader header{.name = CalcName.toStdString(),
                              .category = std::to_string(ComboBox1->currentIndex()),
                              .tieIn = Edit1->text().toStdString()};
      SaveDtxtFile(path, header, table_);  // a failure leaves the buffer as it is
    }
    Memo1->setPlainText(CalcName);
  });
}

void TForm1::N7Click() {
  Handle([&] {
    if (!CalcName.isEmpty() && !dialogs_->Confirm(texts::AskLoad)) return;
    Memo1->clear();
    const QString path = dialogs_->OpenFileName();
    if (path.isEmpty()) return;
    LoadFile(path);
  });
}

void TForm1::LoadCalculation(const QString& path) {
  Handle([&] { LoadFile(path); });
}

void TForm1::LoadFile(const QString& path) {
  // The whole file is read and checked before anything of the open
  // calculation changes: a bad file leaves everything as it was.
  DtxtDocument document = LoadDtxtFile(path);
  const long long missingCellLines = document.missingCellLines;

  ClearTable();
  table_.SetRowCount(document.table.RowCount());
  CalcName = QString::fromStdString(document.header.name);
  const NetworkCategory category = document.header.Category();
  ComboBox1->setCurrentIndex(static_cast<int>(category));  // runs no handler
  Params.FollowCategory(category);
  Edit1->setText(QString::fromStdString(document.header.tieIn));  // may run Edit1Change
  // The file's cells, its node counter with them, replace every cell.
  table_ = std::move(document.table);
  ComboBox1->setEnabled(true);
  model_->SyncWithTable();
  FitGrid();
  N5->setEnabled(true);
  StatusBar2->SetPanelText(1, CalcName);
  StringGrid1->show();
  Label1->setEnabled(true);
  Label4->setEnabled(true);
  Label5->setEnabled(true);
  ComboBox1->show();
  Edit1->show();
  Label1->show();
  Label4->show();
  Label5->show();
  SetCaption(Label1, texts::Label1Prefix + CalcName);
  LayOutClient();
  if (missingCellLines > 0) {
    dialogs_->Warning(QString::fromStdString(ShortFileMessage(path, missingCellLines)));
  }
}

// ---- Clock and help ----

void TForm1::Timer1Timer() {
  // The locale's long time format, less its time zone.
  QString pattern = QLocale().timeFormat(QLocale::LongFormat);
  pattern.remove(QRegularExpression("\\s*t+\\s*"));
  StatusBar2->SetPanelText(2, QLocale().toString(QTime::currentTime(), pattern.trimmed()));
  StatusBar2->SetPanelText(3, QDate::currentDate().toString("dd.MM.yyyy"));
}

// Printing changes nothing and recalculates nothing: it shows what the
// table holds.
void TForm1::N10Click() {
  if (CalcName.isEmpty()) {
    dialogs_->Message(texts::NothingToPrint);
    return;
  }
  const ReportHeader header{
      .calculation = {.name = CalcName.toStdString(),
                      .category = std::to_string(ComboBox1->currentIndex()),
                      .tieIn = Edit1->text().toStdString()},
      .noise = CheckBox1->isChecked(),
      .printed = QDate::currentDate()};
  dialogs_->ShowReport(header, table_);
}
void TForm1::N6Click() {
  dialogs_->Message(texts::AboutMessagePrefix + QString(texts::SiteUrl));
}
void TForm1::N9Click() {
  dialogs_->Message(texts::MethodMessage);
}

void TForm1::N11Click() {
  if (!Form3) return;
  Form3->show();
  Form3->raise();
  Form3->activateWindow();
}

// ---- Table editing and pickers ----

void TForm1::CreatePopupMenus() {
  // Captions stay exactly as added: no accelerator marks, nothing dropped.
  PopupMenu1 = new StartNodePicker(this);
  connect(PopupMenu1, &StartNodePicker::Picked, this, [this](const QString& node) { Vvod(node); });
  PopupMenu2 = new QMenu(this);
  for (std::string_view diameter : SteelDiameters) {
    const QString text = QString::fromUtf8(diameter.data(), static_cast<int>(diameter.size()));
    QAction* item = PopupMenu2->addAction(text, this, [this, text] { SteelDiameterClick(text); });
    item->setObjectName("N" + text + "1");
  }
  PopupMenu3 = new QMenu(this);
  const char* sdrNames[] = {"SDR91", "SDR111", "SDR1761"};
  for (std::size_t i = 0; i < SdrChoices.size(); ++i) {
    const SdrChoice& choice = SdrChoices[i];
    QAction* item = PopupMenu3->addAction(
        QString::fromUtf8(choice.caption.data(), static_cast<int>(choice.caption.size())), this,
        [this, &choice] { SdrClick(choice); });
    item->setObjectName(sdrNames[i]);
  }
  PopupMenu4 = new QMenu(this);
  const char* peNames[] = {"N502",  "N631",  "N751",  "N901",  "N1101", "N1252", "N1401",
                           "N1601", "N1801", "N2002", "N2251", "N2502", "N2801", "N3151"};
  static_assert(std::size(peNames) == PeOuterDiameters.size());
  for (std::size_t i = 0; i < PeOuterDiameters.size(); ++i) {
    const int outer = PeOuterDiameters[i];
    QAction* item = PopupMenu4->addAction(QString::number(outer), this,
                                          [this, outer] { PeDiameterClick(outer); });
    item->setObjectName(peNames[i]);
  }
}

// Pickers open at the laid-out place and return at once; the pick arrives
// later as an event of its own.
void TForm1::ShowPopup(QMenu* menu, int x, int y) {
  popupPosition_ = QPoint(x, y);
  if (menu->isEmpty()) return;
  QPoint at = popupPosition_;
  if (const QScreen* where = screen()) {
    const QRect available = where->availableGeometry();
    const QSize size = menu->sizeHint();
    const ScreenRect placed =
        PlacePopup(x, y, size.width(), size.height(),
                   {popupCell_.x(), popupCell_.y(), popupCell_.width(), popupCell_.height()},
                   {available.x(), available.y(), available.width(), available.height()});
    at = QPoint(placed.x, placed.y);
    menu->setMaximumHeight(placed.height);
  }
  menu->popup(at);
}

QRect TForm1::CellOnScreen(const QModelIndex& index) const {
  const QRect rect = StringGrid1->visualRect(index);
  return {StringGrid1->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && !replayingKey_ && !destroying_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == Edit1) return Edit1KeyPress(key);
    // With the editor open the keys are the editor's; one the editor passes
    // on to the grid (Enter) has been handled already.
    QWidget* editor = StringGrid1->OpenEditor();
    if (watched == editor || (watched == StringGrid1 && !editor)) {
      return StringGrid1KeyPress(key, watched);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Hands a filtered key on to target in place of the one typed (a comma for a
// full stop), past the filters.
bool TForm1::SendReplacementKey(QObject* target, QKeyEvent* original, char key) {
  const QString text = key == kBackspace ? QString("\b") : QString(QChar(key));
  QKeyEvent replacement(QEvent::KeyPress, key == ',' ? Qt::Key_Comma : original->key(),
                        original->modifiers(), text);
  replayingKey_ = true;
  QCoreApplication::sendEvent(target, &replacement);
  replayingKey_ = false;
  return true;
}

bool TForm1::Edit1KeyPress(QKeyEvent* event) {
  const auto key = CharacterKey(event);
  if (!key) return false;
  const FilteredKey filtered = FilterEditKey(*key, Edit1->text().toStdString());
  if (filtered.key == '\0') return true;
  if (filtered.key != *key) return SendReplacementKey(Edit1, event, filtered.key);
  return false;
}

bool TForm1::StringGrid1KeyPress(QKeyEvent* event, QObject* target) {
  const auto key = CharacterKey(event);
  const QModelIndex index = StringGrid1->currentIndex();
  if (!key || !index.isValid()) return false;
  const int col = index.column();
  const int row = CalcTableModel::TableRow(index);
  FilteredKey filtered{'\0'};
  Handle([&] {
    filtered = FilterGridKey(*key, table_.Cell(col, row));
    if (filtered.emptyCell) {
      table_.SetCell(col, row, "");
      if (auto* editor = qobject_cast<QLineEdit*>(StringGrid1->OpenEditor())) editor->clear();
    }
    // Before the key reaches the cell, refused or not.
    RecalcTable();
  });
  // A pass that fails does not keep the key from the cell: the text it makes
  // may be the one that mends the row.
  if (filtered.key == '\0') return true;
  // Only the flow and length columns take typing; elsewhere a key does nothing.
  if (!(index.flags() & Qt::ItemIsEditable)) return true;
  QWidget* editor = StringGrid1->OpenEditor();
  if (filtered.key == kEnter) {
    if (editor) return false;  // the editor closes on Enter
    StringGrid1->OpenEditorNow(index);
    return true;
  }
  if (!editor) {
    // The key opens the editor and goes into it, without passing here again.
    if (!StringGrid1->OpenEditorNow(index)) return true;
    return SendReplacementKey(StringGrid1->OpenEditor(), event, filtered.key);
  }
  if (filtered.key != *key) return SendReplacementKey(target, event, filtered.key);
  return false;
}

void TForm1::StringGrid1SetEditText(const QModelIndex& index, const QString& text) {
  if (!index.isValid()) return;
  Handle([&] {
    table_.SetCell(index.column(), CalcTableModel::TableRow(index), text.toStdString());
    RecalcTable();
  });
}

void TForm1::StringGrid1Click(const QModelIndex& index) {
  if (!index.isValid()) return;
  Handle([&] {
    const int col = index.column();
    const int row = CalcTableModel::TableRow(index);
    if (const std::string_view hint = ColumnHint(col, Category()); !hint.empty()) {
      StatusBar1->SetPanelText(0, QString::fromUtf8(hint.data(), static_cast<int>(hint.size())));
    }
    PopupMenu1->SetNodeCount(0);
    if (col == ColStartNode && row > 1) PopupMenu1->SetNodeCount(row);
    const QPoint corner = frameGeometry().topLeft();
    popupCell_ = CellOnScreen(index);
    if (col == ColStartNode) {
      popupRow_ = row;
      const PopupPosition at = StartNodePopupPosition(corner.x(), corner.y(), row);
      popupPosition_ = QPoint(at.x, at.y);
      PopupMenu1->PopupAt(popupPosition_, popupCell_);
    }
    if (col == ColMaterial) {
      ++MaterialStep;
      table_.SetCell(ColDiameter, row, "");
    }
    if (MaterialStep >= 1 && MaterialStep <= 3) {
      table_.SetCell(ColMaterial, row, std::string(MaterialNames[MaterialStep - 1]));
      if (MaterialStep == 3) MaterialStep = 0;
    }
    if (col == ColDiameter) {
      const std::string& material = table_.Cell(ColMaterial, row);
      const PopupPosition at = DiameterPopupPosition(corner.x(), corner.y(), row);
      popupRow_ = row;
      if (material == MaterialSteel || material == MaterialUsedSteel) {
        ShowPopup(PopupMenu2, at.x, at.y);
      } else if (material == MaterialPolyethylene) {
        ShowPopup(PopupMenu3, at.x, at.y);
      }
    }
    RecalcTable();
    PropagatePressures();
  });
}

void TForm1::Vvod(const QString& node) {
  if (popupRow_ < 1 || popupRow_ >= table_.RowCount()) return;
  Handle([&] {
    table_.SetStartNode(
        popupRow_, node.toStdString(),
        PassSettings{.params = Params, .category = Category(), .noise = CheckBox1->isChecked()});
  });
}

void TForm1::SteelDiameterClick(const QString& diameter) {
  if (popupRow_ < 1 || popupRow_ >= table_.RowCount()) return;
  Handle([&] {
    table_.SetCell(ColDiameter, popupRow_, diameter.toStdString());
    RecalcTable();
  });
}

void TForm1::SdrClick(const SdrChoice& choice) {
  Pe.ChooseSdr(choice);
  ShowPopup(PopupMenu4, popupPosition_.x(), popupPosition_.y());
}

void TForm1::PeDiameterClick(int outerMm) {
  if (popupRow_ < 1 || popupRow_ >= table_.RowCount()) return;
  Handle([&] {
    table_.SetCell(ColDiameter, popupRow_, Pe.InnerDiameter(outerMm));
    RecalcTable();
  });
}

// ---- Display, growth and legend ----

bool TForm1::PaintCellColour(QPainter* painter, const QRect& rect, const std::string& text, int col,
                             bool current, const QFont& font, const QColor& textColour) {
  const CellFill fill = CellColour(text, col, current);
  if (fill == CellFill::None) return false;
  static const QColor colours[] = {QColor(), kSilver, kRed, kYellow};
  painter->save();
  painter->fillRect(rect, colours[static_cast<int>(fill)]);
  // The text in the colour the grid chose, 2 pixels in, not clipped.
  painter->setPen(textColour);
  painter->setFont(font);
  painter->drawText(QRect(rect.topLeft() + QPoint(2, 2), QSize(1000, 100)),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(text));
  painter->restore();
  return true;
}

void TForm1::StringGrid1DrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  const int col = index.column();
  const int row = CalcTableModel::TableRow(index);
  if (row >= table_.RowCount()) return;
  const std::string& text = table_.Cell(col, row);
  const bool current = index == StringGrid1->currentIndex();
  const bool highlighted = (option.state & QStyle::State_Selected) && !current;
  const QColor textColour =
      option.palette.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
  if (PaintCellColour(painter, option.rect, text, col, current, option.font, textColour) &&
      (option.state & QStyle::State_HasFocus)) {
    QStyleOptionFocusRect focus;
    focus.rect = option.rect;
    focus.palette = option.palette;
    StringGrid1->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, StringGrid1);
  }
  // The model never changes inside a paint: the growth this paint calls for,
  // and the window following the grid, run right after it.
  if (row == table_.RowCount() - 1 && !table_.Cell(ColEndPressure, row).empty()) {
    lastRowPaintedWithResult_ = row;
  }
  if (!afterPaintQueued_) {
    afterPaintQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { AfterGridPaint(); }, Qt::QueuedConnection);
  }
}

void TForm1::AfterGridPaint() {
  afterPaintQueued_ = false;
  GrowAfterPaint();
  FollowGrid();
}

// One row for each last row that has received an end-pressure text.
void TForm1::GrowAfterPaint() {
  const int row = lastRowPaintedWithResult_;
  lastRowPaintedWithResult_ = 0;
  if (row == 0 || row != table_.RowCount() - 1 || table_.Cell(ColEndPressure, row).empty()) {
    return;
  }
  const int gridHeight = StringGrid1->height();
  table_.GrowTable();
  GridCrowded = RoomAllowsFit(GridRoom(WindowHeight(), gridHeight)) ? 0 : 1;
  FitGrid();
  model_->SyncWithTable();
}

// The window grows until the legend starts below the grid. A grid whose
// scroll bar shows is as wide as a crowded one, so that the bar covers no
// cell, until the next fit.
void TForm1::FollowGrid() {
  const int growth = WindowGrowthForGrid(StringGrid1->height(), ControlBar1->y());
  if (growth > 0) SetWindowHeight(WindowHeight() + growth);
  if (StringGrid1->verticalScrollBar()->isVisible() && StringGrid1->width() < FittedGridWidth(1)) {
    StringGrid1->resize(FittedGridWidth(1), StringGrid1->height());
    SetWindowWidth(WindowWidthForGrid(StringGrid1->width()));
  }
}

void TForm1::PaintLegend(QPainter& painter) {
  struct Entry {
    QRect box;
    QColor colour;
    QPoint textAt;
    const char* text;
  };
  static const Entry entries[] = {
      {QRect(QPoint(5, 8), QPoint(45, 23)), kYellow, QPoint(50, 10),
       " - Выделенная ячейка расчетной таблицы"},
      {QRect(QPoint(280, 8), QPoint(320, 23)), kSilver, QPoint(325, 10),
       " - Необходимо ввести данные"},
      {QRect(QPoint(5, 32), QPoint(45, 47)), kRed, QPoint(50, 34),
       " - Данные рассчитываются программой"},
      {QRect(QPoint(280, 32), QPoint(320, 47)), kWhite, QPoint(325, 34),
       " - Данные задаются программой или уже введены"},
  };
  painter.setPen(palette().color(QPalette::WindowText));
  for (const Entry& entry : entries) {
    painter.drawText(QRect(entry.textAt, QSize(400, 20)), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromUtf8(entry.text));
  }
  for (const Entry& entry : entries) {
    DrawLegendSwatch(painter, entry.box.left(), entry.box.top(), entry.box.right(),
                     entry.box.bottom(), entry.colour);
  }
}

// Fills x1 <= x < x2, y1 <= y < y2, outline included, in the one colour.
void TForm1::DrawLegendSwatch(QPainter& painter, int x1, int y1, int x2, int y2,
                              const QColor& colour) {
  painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), colour);
}

void TForm1::N4Click() {
  if (LegendState == 0) {
    ControlBar1->hide();
    N4->setText("Показать Легенду");
  } else {
    ControlBar1->show();
    N4->setText("Убрать Легенду");
  }
  AssignAccelerators(menuBar());
  LegendState = (LegendState + 1) % 2;
}

// ---- Colours ----

void TForm1::SetEditColour(const QColor& colour) {
  QPalette colours = Edit1->palette();
  colours.setColor(QPalette::Base, colour);
  Edit1->setPalette(colours);
}

void TForm1::SetComboColour(const QColor& colour) {
  QPalette colours = ComboBox1->palette();
  colours.setColor(QPalette::Button, colour);
  colours.setColor(QPalette::Base, colour);
  ComboBox1->setPalette(colours);
}

}  // namespace gascalc::ui
