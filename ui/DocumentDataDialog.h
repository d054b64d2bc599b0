#pragma once

#include <QDialog>
#include <QString>

#include <optional>

#include "CalculationSettings.h"
#include "DocumentData.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace gascalc::ui {

// What the "Данные документа…" dialog edits: the calculation's own data
// (kept in its file) and who makes and signs the document (kept by the
// program). Texts as typed; an empty one prints as an empty cell.
struct DocumentData {
  QString designation;  // шифр
  QString object;
  QString stage;   // «П», «Р» or empty
  QString date;    // dd.mm.yyyy or empty
  QString source;  // the source data, lines and all
  DocumentSigners signers;

  static DocumentData Of(const CalculationSettings& settings, const DocumentSigners& signers);
  // Sets the calculation's data; keys the dialog does not edit stay.
  void ApplyTo(CalculationSettings& settings) const;
  // A field the calculation file could not keep, and why; none when all can.
  std::optional<QString> Problem() const;

  bool operator==(const DocumentData&) const = default;
};

class DocumentDataDialog : public QDialog {
  Q_OBJECT

 public:
  DocumentDataDialog(const DocumentData& current, QWidget* parent = nullptr);

  DocumentData Data() const;

  // For the tests.
  QLineEdit* DesignationEdit() const { return designation_; }
  QLineEdit* DateEdit() const { return date_; }
  QComboBox* StageSelector() const { return stage_; }
  QPlainTextEdit* SourceEdit() const { return source_; }
  QLineEdit* DeveloperEdit() const { return developer_; }
  QLabel* ProblemLabel() const { return problem_; }

  void accept() override;

  // The longest texts the fields take: a line of the calculation file has
  // room for them in either of its encodings.
  static constexpr int kFieldLength = 200;
  static constexpr int kSourceLength = 1000;

 private:
  QLineEdit* designation_;
  QLineEdit* object_;
  QComboBox* stage_;
  QLineEdit* date_;
  QPlainTextEdit* source_;
  QLineEdit* organisation_;
  QLineEdit* developer_;
  QLineEdit* checker_;
  QLineEdit* normControl_;
  QLineEdit* chiefEngineer_;
  QLabel* problem_;
};

}  // namespace gascalc::ui
