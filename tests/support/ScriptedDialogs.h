#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "ParametersDialog.h"
#include "Report.h"
#include "UserDialogs.h"

namespace gascalc::ui {

// Answers the window's questions from a script and records what it showed.
// A question with no scripted answer gets No, Cancel or nothing, and is
// counted as unexpected.
class ScriptedDialogs : public UserDialogs {
 public:
  // What was shown.
  QStringList messages;
  QStringList errors;
  QStringList warnings;
  QStringList reports;  // the name of each calculation whose report was shown
  QStringList questions;
  QStringList prompts;      // titles
  QStringList promptTexts;  // what each prompt held at first
  int unexpected = 0;

  // What to answer, in order.
  QList<bool> confirmAnswers;
  QList<int> choiceAnswers;  // an index of the buttons, or -1 for Cancel
  QStringList promptAnswers;
  QStringList openAnswers;
  QStringList saveAnswers;
  // The parameters dialog: what it was opened with, and what to accept
  // (none: Cancel).
  QList<CalculationParameters> parametersShown;
  QList<NetworkCategory> parameterCategories;
  QList<std::optional<CalculationParameters>> parameterAnswers;

  // Runs while a message is on screen, to look at the window then.
  std::function<void()> duringMessage;
  // Shows a real modal box for each error, closed at once by a timer: it
  // takes the focus and runs its own event loop as the platform's box does.
  bool modalErrors = false;

  void Message(const QString& text) override {
    messages << text;
    if (duringMessage) duringMessage();
  }
  void Error(const QString& text) override {
    errors << text;
    if (modalErrors) {
      QDialog box;
      QTimer::singleShot(20, &box, &QDialog::accept);
      box.exec();
    }
  }
  void Warning(const QString& text) override { warnings << text; }
  bool Confirm(const QString& text) override {
    questions << text;
    return Take(confirmAnswers, false);
  }
  int Choose(const QString& text, const QStringList&) override {
    questions << text;
    return Take(choiceAnswers, -1);
  }
  // An answer longer than the prompt takes comes back cut, as from the real one.
  QString PromptText(const QString& title, const QString&, const QString& text,
                     int maxLength) override {
    prompts << title;
    promptTexts << text;
    return Take(promptAnswers, QString()).left(maxLength);
  }
  QString OpenFileName() override { return Take(openAnswers, QString()); }
  // The settings each shown report would hand back, in order; none when empty.
  QList<std::optional<CalculationSettings>> reportAnswers;
  QList<ReportHeader> reportHeaders;
  std::optional<CalculationSettings> ShowReport(const ReportHeader& header,
                                                const CalcTable&) override {
    reports << QString::fromStdString(header.calculation.name);
    reportHeaders << header;
    return reportAnswers.isEmpty() ? std::nullopt : reportAnswers.takeFirst();
  }
  QString SaveFileName() override { return Take(saveAnswers, QString()); }
  std::optional<CalculationParameters> EditParameters(const CalculationParameters& current,
                                                      NetworkCategory category) override {
    parametersShown << current;
    parameterCategories << category;
    return Take(parameterAnswers, std::optional<CalculationParameters>());
  }

 private:
  template <typename T>
  T Take(QList<T>& answers, T none) {
    if (answers.isEmpty()) {
      ++unexpected;
      return none;
    }
    return answers.takeFirst();
  }
};

}  // namespace gascalc::ui
