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
#include "CalculationSettings.h"
#include "DtxtCodec.h"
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
class QTimer;

namespace gascalc::ui {

class CalcGrid;
class StartNodePicker;
class CalcTableModel;
class RecoveryCopy;
struct RecoverySnapshot;
class StatusPanels;
class VerdictLine;
class LicenceWindow;
enum class EditColour;

// The main window: the calculation table in the grid and the controls that
// frame a calculation. The program calls UseLayoutFonts before the first
// window, so that the laid-out faces are found.
//
// The class is one, its code is in one file per concern:
//   MainWindow.cpp            the life of a calculation: create, new, category,
//                             tie-in pressure, noise, parameters, close
//   MainWindowComponents.cpp  the controls and menus, built from the layout table
//   MainWindowSizing.cpp      the window's and the grid's size
//   MainWindowFiles.cpp       save, load and print
//   MainWindowEditing.cpp     keys, clicks and pickers in the grid
//   MainWindowDisplay.cpp     cell colours, growth after a paint, the legend
//   MainWindowHelp.cpp        the clock and the help menu
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The window's controls. Tests read them through Controls().
  struct Components {
    QLabel* titleLabel = nullptr;
    QLabel* categoryCaption = nullptr;
    QLabel* tieInCaption = nullptr;
    QComboBox* categorySelector = nullptr;
    QLineEdit* tieInEdit = nullptr;
    QCheckBox* noiseCheckBox = nullptr;
    QLabel* methodLabel = nullptr;       // the method the calculation is made by
    VerdictLine* verdictLine = nullptr;  // the check against the required pressure
    CalcGrid* grid = nullptr;
    QWidget* legendPanel = nullptr;
    StatusPanels* hintBar = nullptr;
    StatusPanels* statusBar = nullptr;
    QAction* fileMenu = nullptr;
    QAction* newCalculationAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* loadAction = nullptr;
    QAction* printAction = nullptr;
    QAction* parametersAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* helpMenu = nullptr;
    QAction* aboutAction = nullptr;
    QAction* methodNoteAction = nullptr;
    QAction* licenceAction = nullptr;
    QAction* legendAction = nullptr;  // hides and shows the legend panel
    QTimer* clockTimer = nullptr;
    StartNodePicker* startNodePicker = nullptr;
    QMenu* steelDiameterMenu = nullptr;
    QMenu* sdrMenu = nullptr;
    QMenu* peDiameterMenu = nullptr;
  };

  // dialogs answers every modal question; the standard boxes when null.
  explicit MainWindow(std::unique_ptr<UserDialogs> dialogs = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  void SetLicenceWindow(LicenceWindow* licence) { licenceWindow_ = licence; }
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
  // What the calculation holds besides the table: the method, the gas, the
  // required pressure and keys of later versions.
  const CalculationSettings& CalculationSettingsInForce() const { return settings_; }

  // The window's outer size (frame, title bar and menu bar included) and the
  // size it had when created. The frame is known only once the window is
  // shown, so the initial size is the design client area plus today's frame.
  int WindowHeight() const;
  int WindowWidth() const;
  int InitialHeight() const;
  int InitialWidth() const;
  // Sizes the window, never past the screen's available area; a change runs
  // FitWindowToGrid at once.
  void SetWindowHeight(int height);
  void SetWindowWidth(int width);

  // Window operations.
  void ResetWindow();
  void ClearTable();
  void FitGrid();

 public slots:
  // The file menu's commands, each with the questions and dialogs the menu
  // item asks.
  void NewCalculation();
  void SaveAs();
  void Load();
  void PrintReport();
  // The method, the gas and the required pressure, in their dialog.
  void EditParameters();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private slots:
  void Exit();
  void ShowAbout();
  void ShowMethodNote();
  void ShowLicence();
  void ToggleLegend();
  void CategoryChosen();
  void TieInChanged();
  void NoiseToggled();
  void ClockTick();
  void CellClicked(const QModelIndex& index);
  void CellTextEdited(const QModelIndex& index, const QString& text);
  void StartNodePicked(const QString& node);
  void SteelDiameterPicked(const QString& diameter);
  void SdrPicked(const SdrChoice& choice);  // opens the diameter menu of that SDR
  void PeDiameterPicked(int outerMm);

 private:
  // MainWindowComponents.cpp
  void CreateComponents();
  void CreateGrid(QWidget* client);
  void CreateMenu();
  void CreatePopupMenus();
  // Shows a caption in a label that sizes itself to it.
  static void SetCaption(QLabel* label, const QString& text);

  // MainWindow.cpp
  // Runs a handler body: the core's errors go to the error box, the program
  // goes on, and the grid shows whatever the body wrote.
  void Handle(const std::function<void()>& body);
  // What every pass of this window runs with: the law in force, the chosen
  // category and the noise check box.
  PassSettings Settings() const;
  void RecalcTable();
  void PropagatePressures();
  // The method's name beside the noise check box.
  void ShowMethod();
  void OpenCalculation();
  double TieInValue() const;
  void RejectTieIn();

  // MainWindowEditing.cpp
  void ShowPopup(QMenu* menu, int x, int y);
  QRect CellOnScreen(const QModelIndex& index) const;
  bool SendReplacementKey(QObject* target, QKeyEvent* original, char key);
  // Each returns true when it consumed the key.
  bool GridKeyPress(QKeyEvent* event, QObject* target);
  bool TieInKeyPress(QKeyEvent* event);

  // MainWindowDisplay.cpp
  void DrawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
  void PaintLegend(QPainter& painter);
  void DrawLegendSwatch(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour);
  // Paints a cell's colour by the colour rule, fixed row included, with its
  // text over it; false when the rule leaves the cell as the grid drew it.
  bool PaintCellColour(QPainter* painter, const QRect& rect, std::string_view text, int col,
                       bool current, const QFont& font, const QColor& textColour);
  void AfterGridPaint();
  void GrowAfterPaint();
  void FollowGrid();
  void SetEditColour(EditColour colour);
  void SetComboColour(const QColor& colour);

  // MainWindowFiles.cpp
  void LoadFile(const QString& path);
  // The calculation's lines 1 to 3 as the controls hold them.
  DtxtHeader CurrentHeader() const;
  // The encoding a save writes in: Windows-1251, unless the calculation
  // holds what it cannot and the user keeps UTF-8; where the user lets
  // those characters be replaced, they are replaced here. False when the
  // user cancelled the save.
  bool ChooseFileEncoding(TextEncoding& encoding);
  void ReplaceUnwritable();
  std::optional<RecoverySnapshot> Snapshot() const;
  // The calculation needs no recovery copy: saved, loaded, begun or closed.
  void DiscardRecoveryCopy();

  // MainWindowSizing.cpp
  QSize ClientSize() const;
  void LayOutClient();
  void SizeChanged();
  void FrameMaybeChanged();
  int MaxWindowHeight() const;
  void KeepGridAboveLegend();
  void FitWindowToGrid();

  Components ui_;
  LicenceWindow* licenceWindow_ = nullptr;
  std::unique_ptr<UserDialogs> dialogs_;
  CalcTableModel* model_;
  std::unique_ptr<RecoveryCopy> recovery_;
  QString sourcePath_;  // the file last loaded or saved
  // The user chose to keep this calculation's file in UTF-8, as it came.
  bool keepUtf8_ = false;
  // What the file holds besides the table (the method, the gas, keys of
  // later versions), kept through to the next save.
  CalculationSettings settings_;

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
