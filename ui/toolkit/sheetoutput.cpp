/*
 * Carries out a window's print and save commands and reports each outcome in that window's own
 * words. Every save, PDF or CSV, ends in save, which refuses empty content, writes through
 * checkedSave and then updates the status line; print paints on the shared printer. A non-empty
 * notReady skips the work and becomes the reason shown.
 */
#include "sheetoutput.h"

#include "checkedsave.h"
#include "toolkit.h"

#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

namespace toolkit {

SheetOutput::SheetOutput(QWidget *window, QPrinter *printer, SheetWords words, QLabel *status)
    : m_window(window)
    , m_printer(printer)
    , m_words(std::move(words))
    , m_status(status)
{
}

bool SheetOutput::print(const PaintedTable &table, const QString &notReady) const
{
    QString why = notReady;
    // The printer's absence is checked only once there is a sheet, so notReady takes precedence.
    if (why.isEmpty())
        why = m_printer ? printTable(*m_printer, table) : QStringLiteral("aucune imprimante n’est installée");
    if (!why.isEmpty()) {
        // With subject "Le résultat" and the reason "aucune imprimante n’est installée", this
        // builds the sentence quoted in the header; the final full stop is added here.
        showMessage(m_window, m_words.subject + QStringLiteral(" n’a pas pu être imprimé : ") + why + u'.',
                    QMessageBox::Warning);
        return false;
    }
    m_status->setText(m_words.name + QStringLiteral(" envoyé à l’imprimante."));
    return true;
}

bool SheetOutput::save(const QString &path, const QByteArray &content, const QString &error) const
{
    // Empty content means an earlier step failed, so notReady or the PDF error is shown as the
    // reason.
    if (content.isEmpty()) {
        showMessage(m_window,
                    m_words.subject + QStringLiteral(" n’a pas pu être enregistré : ") + error + u'.',
                    QMessageBox::Warning);
        return false;
    }
    const SaveResult result = checkedSave(path, content);
    if (!result.ok) {
        // The reason names the file.
        showMessage(m_window,
                    m_words.subject + QStringLiteral(" n’a pas pu être enregistré : ") + result.error,
                    QMessageBox::Warning);
        return false;
    }
    m_status->setText(m_words.name
                      + QStringLiteral(" enregistré dans « %1 ».").arg(QDir::toNativeSeparators(path)));
    // A notice, which comes only after a successful save, is shown in an information box after the
    // status line is set.
    if (!result.notice.isEmpty())
        showMessage(m_window, result.notice, QMessageBox::Information);
    return true;
}

bool SheetOutput::savePdf(const QString &path, const PaintedTable &table, const QString &notReady) const
{
    QString error = notReady;
    QByteArray pdf;
    // tablePdf fills error when it fails; the empty pdf then reaches save, which shows that
    // reason.
    if (error.isEmpty())
        pdf = tablePdf(table, &error);
    return save(path, pdf, error);
}

bool SheetOutput::saveCsv(const QString &path, const sheets::Sheet &sheet, sheets::CsvHead head,
                          const QString &notReady) const
{
    QByteArray content;
    // The CSV is built only when a sheet is ready; otherwise the empty content makes save report
    // notReady.
    if (notReady.isEmpty())
        content = sheets::csvDocument(sheet, true, head);
    return save(path, content, notReady);
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(true); // Enter on the focused button presses it
    return button;
}

} // namespace toolkit
