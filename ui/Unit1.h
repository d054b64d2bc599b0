#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "CalcTable.h"
#include "CalcTypes.h"
#include "PipeCatalogue.h"
#include "RecoveryTiming.h"
#include "UserDialogs.h"

class QAction;
class QKeyEvent;
class QMenu;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;
class QCheckBox;
class QColor;
class QFont;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace gascalc::ui {

class CalcGrid;
class StartNodePicker;
class CalcTableModel;
class RecoveryCopy;
struct RecoverySnapshot;
class StatusPanels;
class TForm3;
enum class EditColour;

// The main window: the calculation table in the grid and the controls that
// frame a calculation. Components are named by kind and number (StringGrid1),
// handlers by component and event (StringGrid1Click, N3Click). The program
// calls UseLayoutFonts before the first window, so that the laid-out faces
// are found.
//
// The class is one, its code is in one file per concern:
//   Unit1.cpp            the life of a calculation: create, new, category,
//                        tie-in pressure, noise, close
//   Unit1Components.cpp  the controls and menus, built from the layout table
//   Unit1Sizing.cpp      the window's and the grid's size
//   Unit1Files.cpp       save, load and print
//   Unit1Editing.cpp     keys, clicks and pickers in the grid
//   Unit1Display.cpp     cell colours, growth after a paint, the legend
//   Unit1Help.cpp        the clock and the help menu
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // The window's controls. Tests read them through Controls().
  struct Components {
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    CalcGrid* StringGrid1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* ControlBar1 = nullptr;
    StatusPanels* StatusBar1 = nullptr;
    StatusPanels* StatusBar2 = nullptr;
    QAction* N1 = nullptr;  // "Файл"
    QAction* N3 = nullptr;
    QAction* N5 = nullptr;
    QAction* N7 = nullptr;
    QAction* N10 = nullptr;
    QAction* N8 = nullptr;
    QAction* N2 = nullptr;  // "Помощь"
    QAction* N6 = nullptr;
    QAction* N9 = nullptr;
    QAction* N11 = nullptr;
    QAction* N4 = nullptr;
    QTimer* Timer1 = nullptr;
    StartNodePicker* PopupMenu1 = nullptr;  // start node
    QMenu* PopupMenu2 = nullptr;            // steel diameters
    QMenu* PopupMenu3 = nullptr;            // polyethylene SDR
    QMenu* PopupMenu4 = nullptr;            // polyethylene outer diameters
  };

  // dialogs answers every modal question; the standard boxes when null.
  explicit TForm1(std::unique_ptr<UserDialogs> dialogs = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  void SetLicenceWindow(TForm3* form3) { Form3 = form3; }
  // Loads a calculation file as "Загрузить" does once its question and dialog
  // are answered: for a file named on the command line.
  void LoadCalculation(const QString& path);
  // The same for a file named on the command line; a calculation already
  // open (one offered back after a crash) is replaced only when the user
  // agrees, as "Загрузить" asks.
  void LoadFromCommandLine(const QString& path);

  // Keeps a recovery copy of the open calculation in folder while it differs
  // from what was last saved or loaded (see RecoveryCopy).
  void KeepRecoveryCopies(const QString& folder, RecoveryTiming timing = {});
  // At start-up: offers back the copies that windows left behind.
  void OfferRecovery();
  RecoveryCopy* Recovery() const { return recovery_.get(); }

  const Components& Controls() const { return ui_; }
  const CalcTable& Table() const;
  // The grid's model, the one door into the table: every change goes through
  // it and is shown at once. The handlers use it; tests and benchmarks that
  // set cells up do the same, and run no pass by it.
  CalcTableModel& TableModel() { return *model_; }
  NetworkCategory Category() const;

  // State of the open calculation.
  const QString& CalcName() const { return calcName_; }
  int GridCrowded() const { return gridCrowded_; }
  int LegendState() const { return legendState_; }
  int MaterialStep() const { return materialStep_; }
  const CalcParams& Params() const { return params_; }
  const PeSelection& Pe() const { return pe_; }

  // The window's outer size (frame, title bar and menu bar included) and the
  // size it had when created. The frame is known only once the window is
  // shown, so the initial size is the design client area plus today's frame.
  int WindowHeight() const;
  int WindowWidth() const;
  int InitialHeight() const;
  int InitialWidth() const;
  // Sizes the window, never past the screen's available area; a change runs
  // FormResize at once.
  void SetWindowHeight(int height);
  void SetWindowWidth(int width);

  // Window operations.
  void FormCreate();
  void ResetWindow();
  void ClearTable();
  void FitGrid();
  void FormResize();

  // Handlers.
  void N3Click();
  void N5Click();
  void N7Click();
  void N8Click();
  void N6Click();
  void N9Click();
  void N10Click();
  void N11Click();
  void ComboBox1Change();
  void Edit1Change();
  void CheckBox1Click();
  void Timer1Timer();

  // Table editing and pickers.
  void StringGrid1Click(const QModelIndex& index);
  // Each returns true when it consumed the key.
  bool StringGrid1KeyPress(QKeyEvent* event, QObject* target);
  bool Edit1KeyPress(QKeyEvent* event);
  void StringGrid1SetEditText(const QModelIndex& index, const QString& text);
  void Vvod(const QString& node);
  void SteelDiameterClick(const QString& diameter);  // N251Click … N4001Click
  void SdrClick(const SdrChoice& choice);            // SDR91Click, SDR111Click, SDR1761Click
  void PeDiameterClick(int outerMm);                 // N502Click … N3151Click

  // Display, growth and legend.
  void StringGrid1DrawCell(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index);
  void PaintLegend(QPainter& painter);
  void DrawLegendSwatch(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour);
  // Paints a cell's colour by the colour rule, fixed row included, with its
  // text over it; false when the rule leaves the cell as the grid drew it.
  bool PaintCellColour(QPainter* painter, const QRect& rect, std::string_view text, int col,
                       bool current, const QFont& font, const QColor& textColour);
  void N4Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Unit1Components.cpp
  void CreateComponents();
  void CreateGrid(QWidget* client);
  void CreateMenu();
  void CreatePopupMenus();
  // Shows a caption in a label that sizes itself to it.
  static void SetCaption(QLabel* label, const QString& text);

  // Unit1.cpp
  // Runs a handler body: the core's errors go to the error box, the program
  // goes on, and the grid shows whatever the body wrote.
  void Handle(const std::function<void()>& body);
  // What every pass of this window runs with: the law in force, the chosen
  // category and the noise check box.
  PassSettings Settings() const;
  void RecalcTable();
  void PropagatePressures();
  void OpenCalculation();
  double TieInValue() const;
  void RejectTieIn();

  // Unit1Editing.cpp
  void ShowPopup(QMenu* menu, int x, int y);
  QRect CellOnScreen(const QModelIndex& index) const;
  bool SendReplacementKey(QObject* target, QKeyEvent* original, char key);

  // Unit1Display.cpp
  void AfterGridPaint();
  void GrowAfterPaint();
  void FollowGrid();
  void SetEditColour(EditColour colour);
  void SetComboColour(const QColor& colour);

  // Unit1Files.cpp
  void LoadFile(const QString& path);
  std::optional<RecoverySnapshot> Snapshot() const;
  // The calculation needs no recovery copy: saved, loaded, begun or closed.
  void DiscardRecoveryCopy();

  // Unit1Sizing.cpp
  QSize ClientSize() const;
  void LayOutClient();
  void SizeChanged();
  void FrameMaybeChanged();
  int MaxWindowHeight() const;
  void KeepGridAboveLegend();

  Components ui_;
  TForm3* Form3 = nullptr;
  std::unique_ptr<UserDialogs> dialogs_;
  CalcTableModel* model_;
  std::unique_ptr<RecoveryCopy> recovery_;
  QString sourcePath_;  // the file last loaded or saved

  QString calcName_;
  int gridCrowded_ = 0;
  int legendState_ = 0;
  int materialStep_ = 0;
  CalcParams params_;
  PeSelection pe_;

  QSize initialSize_;  // without the frame
  QSize lastSize_;
  QSize lastFrame_;
  bool centredOnce_ = false;
  bool destroying_ = false;
  int popupRow_ = 0;      // the row that was current when a picker opened
  QPoint popupPosition_;  // where the last picker was laid out to open
  QRect popupCell_;       // the clicked cell it belongs to, on the screen
  bool replayingKey_ = false;
  bool afterPaintQueued_ = false;
  bool windowManagerSizing_ = false;  // a resize the window manager made is running
  int lastRowPaintedWithResult_ = 0;
};

}  // namespace gascalc::ui
