#include "app/SlipExportCommands.h"

#include "app/Form1.h"
#include "app/SlipSheet.h"
#include "core/SlipEditor.h"
#include "export/SlipExportCommand.h"

#include <QLabel>
#include <QRadioButton>

SlipExportCommands::SlipExportCommands(Form1 &form) : QObject(&form), m_form(form)
{
    form.setCommand(Command::ExportText, [this](Qt::KeyboardModifiers) { ExportText(); });
    form.setCommand(Command::ExportCsv, [this](Qt::KeyboardModifiers) { ExportCsv(); });
}

ExportCaptions SlipExportCommands::captions() const
{
    const SlipSheet &sheet = *m_form.Picture1;
    ExportCaptions c;
    for (std::size_t i = 0; i < c.label.size(); ++i)
        if (sheet.LabelQ[i]) c.label[i] = sheet.LabelQ[i]->text();
    c.exclusiveTaxCaption = sheet.OptionZ[0]->text();
    return c;
}

void SlipExportCommands::exportSlip(ExportKind kind)
{
    SlipEditor &editor = m_form.editor();
    SlipDocument slip = editor.document();
    const ExportCaptions c = captions();
    // The hidden label LabelQ(13) keeps the tax-mode line, as the printout leaves it.
    m_form.Picture1->LabelQ[13]->setText(TaxModeLine(slip, c.exclusiveTaxCaption));
    ExportSlip(slip, c, kind);
    // Naming the file rewrote "，" in the customer name field; the window shows that too.
    editor.setPartyLine(PartyBlock::CustomerName, slip.Party[PartyBlock::CustomerName]);
}
