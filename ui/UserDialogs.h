#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "CalculationSettings.h"
#include "Categories.h"

class QWidget;

namespace gascalc {
class CalcTable;
struct ReportHeader;
}  // namespace gascalc

namespace gascalc::ui {

struct CalculationParameters;

// Every modal question the window asks goes through here, so that tests can
// answer them from a script.
class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // A plain message with an OK button.
  virtual void Message(const QString& text) = 0;
  // The error box for a failed operation.
  virtual void Error(const QString& text) = 0;
  // A warning: the operation went on, but the user should know.
  virtual void Warning(const QString& text) = 0;
  // Yes and No; anything but Yes is No.
  virtual bool Confirm(const QString& text) = 0;
  // A question with buttons of its own and Cancel: the index of the button
  // chosen, or -1 for Cancel and for a box closed without an answer.
  virtual int Choose(const QString& text, const QStringList& buttons) = 0;
  // A one-line prompt holding text at first and taking at most maxLength
  // characters: a longer paste is cut, with a Warning. Cancel gives the
  // empty text.
  virtual QString PromptText(const QString& title, const QString& prompt, const QString& text,
                             int maxLength) = 0;
  // File dialogs offering the name chosen last; the empty text when cancelled.
  virtual QString OpenFileName() = 0;
  virtual QString SaveFileName() = 0;
  // The print preview of a report, from which the user prints it or saves
  // it as PDF; returns when the preview is closed, with the calculation's
  // settings where its document data were changed there.
  virtual std::optional<CalculationSettings> ShowReport(const ReportHeader& header,
                                                        const CalcTable& table) = 0;
  // The calculation's parameters in their dialog: what the user accepted,
  // every field a number above zero or empty; none when cancelled.
  virtual std::optional<CalculationParameters> EditParameters(const CalculationParameters& current,
                                                              NetworkCategory category) = 0;
};

// The platform's standard boxes and Qt's own file dialogs.
class QtUserDialogs : public UserDialogs {
 public:
  explicit QtUserDialogs(QWidget* parent) : parent_(parent) {}

  void Message(const QString& text) override;
  void Error(const QString& text) override;
  void Warning(const QString& text) override;
  bool Confirm(const QString& text) override;
  int Choose(const QString& text, const QStringList& buttons) override;
  QString PromptText(const QString& title, const QString& prompt, const QString& text,
                     int maxLength) override;
  QString OpenFileName() override;
  QString SaveFileName() override;
  std::optional<CalculationSettings> ShowReport(const ReportHeader& header,
                                                const CalcTable& table) override;
  std::optional<CalculationParameters> EditParameters(const CalculationParameters& current,
                                                      NetworkCategory category) override;

 private:
  QString AskFileName(bool save, QString& last);

  QWidget* parent_;
  QString lastOpened_;
  QString lastSaved_;
};

}  // namespace gascalc::ui
