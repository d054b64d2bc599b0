#pragma once

// The window's captions, menu items, questions and messages, with the
// project's addresses. The hints, the legend's captions and the licence
// agreement live with the rule or the window that owns them.

namespace gascalc::ui::texts {

// The project's addresses. Reserved example domains until the project has its own.
inline constexpr const char* SiteUrl = "https://gascalc.example.org";
inline constexpr const char* ForumUrl = "https://forum.gascalc.example.org";
inline constexpr const char* SupportMail = "support@gascalc.example.org";
inline constexpr const char* InfoUrl = "https://info.gascalc.example.org";

inline constexpr const char* MainCaption = "Расчетная таблица";
inline constexpr const char* TitleDesign = "Гидравлический расчет";
inline constexpr const char* TitlePrefix = "Гидравлический расчет - №";
inline constexpr const char* CategoryCaption = "Система газораспределения:";
inline constexpr const char* TieInCaptionDesign = "Давление газа в точке врезки, Па";
// Followed by the unit of the category chosen.
inline constexpr const char* TieInCaptionPrefix = "Давление газа в точке врезки, ";
inline constexpr const char* ChooseCategory = "Выбирете категорию";
inline constexpr const char* NoiseCheck = "Расчет вести с учетом степени шума";

// Main menu.
inline constexpr const char* MenuFile = "Файл";
inline constexpr const char* MenuNew = "Новый расчет";
inline constexpr const char* MenuSaveAs = "Сохранить как";
inline constexpr const char* MenuLoad = "Загрузить";
inline constexpr const char* MenuPrint = "Печать расчетной таблицы";
inline constexpr const char* MenuExit = "Выйти из программы (без сохранения)";
inline constexpr const char* MenuParameters = "Параметры расчета…";
inline constexpr const char* ParametersShortcut = "Ctrl+R";
inline constexpr const char* MenuHelp = "Помощь";
inline constexpr const char* MenuAbout = "Сведения о программе";
inline constexpr const char* MenuMethod = "Методическое пособие";
inline constexpr const char* MenuLicence = "ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ ";
inline constexpr const char* MenuLegendHide = "Убрать легенду";

// The hint bar and the status bar.
inline constexpr const char* HintBarInitial = "Гидравлический расчет в.1.0";
inline constexpr const char* StatusNameLabel = "Имя (Номер) текущего расчета";
inline constexpr const char* StatusName = "Номер";
inline constexpr const char* StatusTime = "Время";
inline constexpr const char* StatusDate = "Дата";
// The recovery copy, in the hint bar: that it could not be written, followed
// by why, and that it is written again.
inline constexpr const char* RecoveryUnprotected =
    "Копия для восстановления после сбоя не записана, несохраненные изменения не защищены. ";
inline constexpr const char* RecoveryWorksAgain =
    "Копия для восстановления после сбоя снова записана: несохраненные изменения защищены.";

// Questions, prompts and messages.
inline constexpr const char* AskNewCalculation =
    "Вы уверены, что хотите начать новый расчет? (данные предыдущего расчета, не будут "
    "сохранены)";
inline constexpr const char* AskLoad =
    "Вы уверены, что хотите загрузить данные другого расчета? (данные настоящего расчета, не "
    "будут сохранены)";
inline constexpr const char* AskExit = "Вы уверены, что хотите выйти (без сохранения)";
inline constexpr const char* NamePromptTitle = "Имя (Номер) нового расчета";
inline constexpr const char* NamePrompt = "Введите название расчета";
inline constexpr const char* BadTieIn =
    "Введите корректное давление газа в точке врезки для газопровода данной категории (см. "
    "справку в нижней части панели)";
// %1 lists the characters.
inline constexpr const char* LoadedUnwritable =
    "В расчете есть символы, которых нет в кодировке файла расчета (Windows-1251): %1. При "
    "сохранении их можно будет заменить или сохранить файл в UTF-8.";
// %1 lists each character with what replaces it.
inline constexpr const char* AskUnwritable =
    "В расчете есть символы, которых нет в кодировке файла расчета (Windows-1251): %1.\n\n"
    "Заменить их, как показано, и сохранить файл в Windows-1251? Или сохранить файл в UTF-8, "
    "как он был загружен? Файл в UTF-8 прочтет эта программа, но, возможно, не другие.";
inline constexpr const char* ReplaceUnwritable = "Заменить";
inline constexpr const char* KeepUtf8 = "Сохранить в UTF-8";
// After the message that a file's tie-in line and row 1 disagree.
inline constexpr const char* TieInDisagreementHint =
    " Чтобы рассчитать от другого давления, введите его в поле давления в точке врезки.";
// %1 is the limit.
inline constexpr const char* PasteCut =
    "Вставленный текст длиннее %1 знаков и обрезан: в файле расчета строка не может быть "
    "длиннее.";
inline constexpr const char* NothingToPrint =
    "Нет открытого расчета: печатать нечего. Начните новый расчет или загрузите сохраненный.";
inline constexpr const char* NothingToSet =
    "Нет открытого расчета: задавать параметры не для чего. Начните новый расчет или загрузите "
    "сохраненный.";
// In the hint bar, when a change of category drops the requirement.
inline constexpr const char* RequirementDropped =
    "Требования к давлению в тупиковых узлах сняты: у выбранной системы газораспределения "
    "другая единица давления. Задайте их заново в окне «Параметры расчета…» (меню «Файл»).";
inline constexpr const char* SavePdf = "Сохранить в PDF…";
inline constexpr const char* NoPrinter =
    "В системе не установлен ни один принтер. Документ можно сохранить в PDF кнопкой "
    "«Сохранить в PDF…» и напечатать позже.";
inline constexpr const char* PdfFilter = "Документы PDF (*.pdf)";
inline constexpr const char* SaveDxf = "Сохранить схему в DXF…";
inline constexpr const char* DxfFilter = "Чертежи DXF (*.dxf)";
inline constexpr const char* MethodMessage =
    "Программа написана на базе методики СП 42-101-2003 с незначительными изменениями";
inline constexpr const char* AboutMessagePrefix =
    "Сведения о программе и условия ее использования приведены на сайте разработчиков: ";

// File dialogs.
inline constexpr const char* FileSuffix = "dtxt";
inline constexpr const char* FileFilter = "Текст. файлы (*.dtxt)";

// The licence-agreement window.
inline constexpr const char* LicenceCaption = "ЛИЦЕНЗИОННОЕ СОГЛАШЕНИЕ КОНЕЧНОГО ПОЛЬЗОВАТЕЛЯ";

}  // namespace gascalc::ui::texts
