#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

#include "CalcTable.h"
#include "CalcTypes.h"
#include "PipeCatalogue.h"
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
class StatusPanels;
class TForm3;

// The main window: the calculation table in the grid and the controls that
// frame a calculation. Components are named by kind and number (StringGrid1),
// handlers by component and event (StringGrid1Click, N3Click).
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // dialogs answers every modal question; the standard boxes when null.
  explicit TForm1(std::unique_ptr<UserDialogs> dialogs = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  void SetLicenceWindow(TForm3* form3) { Form3 = form3; }
  // Loads a calculation file as "Загрузить" does once its question and dialog
  // are answered: for a file named on the command line.
  void LoadCalculation(const QString& path);
  CalcTable& Table() { return table_; }
  NetworkCategory Category() const;

  // Components.
  QLabel* Label1;
  QLabel* Label4;
  QLabel* Label5;
  QComboBox* ComboBox1;
  QLineEdit* Edit1;
  QCheckBox* CheckBox1;
  CalcGrid* StringGrid1;
  QPlainTextEdit* Memo1;
  QWidget* ControlBar1;
  StatusPanels* StatusBar1;
  StatusPanels* StatusBar2;
  QAction* N1;  // "Файл"
  QAction* N3;
  QAction* N5;
  QAction* N7;
  QAction* N10;
  QAction* N8;
  QAction* N2;  // "Помощь"
  QAction* N6;
  QAction* N9;
  QAction* N11;
  QAction* N4;
  QTimer* Timer1;
  StartNodePicker* PopupMenu1;  // start node
  QMenu* PopupMenu2;            // steel diameters
  QMenu* PopupMenu3;            // polyethylene SDR
  QMenu* PopupMenu4;            // polyethylene outer diameters
  TForm3* Form3 = nullptr;

  // State of the open calculation.
  QString CalcName;
  int GridCrowded = 0;
  int LegendState = 0;
  int MaterialStep = 0;
  CalcParams Params;
  PeSelection Pe;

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
  bool PaintCellColour(QPainter* painter, const QRect& rect, const std::string& text, int col,
                       bool current, const QFont& font, const QColor& textColour);
  void N4Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void CreateComponents();
  void CreateMenu();
  void CreatePopupMenus();
  void ShowPopup(QMenu* menu, int x, int y);
  QRect CellOnScreen(const QModelIndex& index) const;
  bool SendReplacementKey(QObject* target, QKeyEvent* original, char key);
  void AfterGridPaint();
  void GrowAfterPaint();
  void FollowGrid();
  void OpenCalculation();
  void LoadFile(const QString& path);
  void RecalcTable();
  void PropagatePressures();
  double TieInValue() const;
  void RejectTieIn();
  void SetEditColour(const QColor& colour);
  void SetComboColour(const QColor& colour);
  QSize ClientSize() const;
  void LayOutClient();
  void SizeChanged();
  void FrameMaybeChanged();
  int MaxWindowHeight() const;
  // Runs a handler body: the core's errors go to the error box, the program
  // goes on, and the grid shows whatever the body wrote.
  template <typename Body>
  void Handle(Body&& body);

  std::unique_ptr<UserDialogs> dialogs_;
  CalcTable table_;
  CalcTableModel* model_;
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
