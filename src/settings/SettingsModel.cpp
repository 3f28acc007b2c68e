/*
 * Holds every program setting that is not part of a slip. Switches are 0/1/2 ints in one array
 * indexed by SettingFlag, texts sit in a QString array indexed by SettingText, and the rest are
 * typed fields. Each setter stores and emits its signal only when the value actually changes, so
 * listeners see real changes only. Copy switches go through setFlag, keepCopiesInOrder and setOn,
 * which call each other until the three copies are in order. readFrom and writeTo map the same
 * values to and from a SettingsFile.
 */
#include "settings/SettingsModel.h"

#include "core/LineBreaks.h"
#include "core/SlipEditor.h"

#include "parties/RegistrationNumber.h"
#include "totals/BillingPeriod.h"
#include "storage/SettingsFile.h"

SettingsModel::SettingsModel(QObject *parent)
    : QObject(parent)
{
    // Defaults before any file is read: copy 1 and the qualified-invoice check are on, and both
    // print offsets are "0".
    m_flags[index(SettingFlag::Copy1)] = 1;
    m_flags[index(SettingFlag::CheckQualified)] = 1;
    m_texts[index(SettingText::VerticalOffset)] = QStringLiteral("0");
    m_texts[index(SettingText::HorizontalOffset)] = QStringLiteral("0");
}

void SettingsModel::store(SettingFlag which, int value)
{
    // An unchanged value emits nothing, which also stops the copy-ordering recursion.
    if (m_flags[index(which)] == value)
        return;
    m_flags[index(which)] = value;
    emit flagChanged(which, value);
}

void SettingsModel::setFlag(SettingFlag which, int value)
{
    const bool wasOn = isOn(which);
    store(which, value);
    const int i = static_cast<int>(which);
    // Indexes 0..2 are Copy1..Copy3 by enum order. Only an on/off change cascades, so going from 1
    // to 2 changes nothing else.
    if (i <= 2 && wasOn != isOn(which))
        keepCopiesInOrder(i);
}

// Because a switch already on is left alone, a greyed 2 is not rewritten to 1.
void SettingsModel::setOn(SettingFlag which, bool on)
{
    // Switching on keeps a greyed switch as it is: it is on already.
    if (on != isOn(which))
        setFlag(which, on ? 1 : 0);
}

// Trace for Copy3 switched on: Copy1 is set on, and its cascade does nothing. Then Copy2 is set
// on, and its cascade asks for Copy1 on, which is already on, so nothing happens. Trace for Copy1
// off: Copy2 goes off, which turns Copy3 off; the later Copy3 request is then a no-op. The
// recursion ends because setOn does nothing when the state already matches.
void SettingsModel::keepCopiesInOrder(int changed)
{
    const bool on = copy(changed);
    if (changed == 0 && !on) {
        setOn(copyFlag(1), false);
        setOn(copyFlag(2), false);
    } else if (changed == 1) {
        if (on)
            setOn(copyFlag(0), true);
        else
            setOn(copyFlag(2), false);
    } else if (changed == 2 && on) {
        setOn(copyFlag(0), true);
        setOn(copyFlag(1), true);
    }
}

void SettingsModel::setText(SettingText which, const QString &text)
{
    if (m_texts[index(which)] == text)
        return;
    m_texts[index(which)] = text;
    emit textChanged(which, text);
}

void SettingsModel::setRuleColours(quint32 rule, quint32 whiteRuleText)
{
    // The high byte is dropped, so 0xFF123456 is stored as 0x00123456. The white-rule text colour
    // is kept unmasked.
    rule &= 0xFFFFFF;
    if (rule == m_ruleColour && whiteRuleText == m_whiteRuleTextColour)
        return;
    m_ruleColour = rule;
    m_whiteRuleTextColour = whiteRuleText;
    emit ruleColoursChanged();
}

void SettingsModel::setProvisoSource(int source)
{
    if (source == m_provisoSource)
        return;
    m_provisoSource = source;
    emit provisoSourceChanged(source);
}

void SettingsModel::setRegistrationNumber(const QString &number)
{
    // Comparison is made on the canonical form, so two spellings of the same number emit only
    // once.
    const QString canonical = CanonicalRegistrationNumber(number);
    if (canonical == m_registrationNumber)
        return;
    m_registrationNumber = canonical;
    emit registrationNumberChanged(canonical);
}

void SettingsModel::setClosingDay(int day)
{
    // The stored and emitted day is whatever ValidClosingDay returns, not the day passed in.
    day = ValidClosingDay(day);
    if (day == m_closingDay)
        return;
    m_closingDay = day;
    emit closingDayChanged(day);
}

void SettingsModel::setQualifiedDocument(InvoiceTaxBasis basis)
{
    if (basis == m_qualifiedDocument)
        return;
    m_qualifiedDocument = basis;
    emit qualifiedDocumentChanged(basis);
}

void SettingsModel::readFrom(const SettingsFile &s)
{
    // In the order of the file, so a copy switch read later follows the rule for the ones before it.
    setText(SettingText::VerticalOffset, s.PrintPosition[0]);
    // Each setter here emits its own signal when a value differs from the current one.
    setText(SettingText::HorizontalOffset, s.PrintPosition[1]);
    setFlag(SettingFlag::PlainPrinting, s.PlainPrinting);
    setFlag(SettingFlag::Copy1, s.PrintCopies[0]);
    setFlag(SettingFlag::OmitProductNumber, s.OmitProductNumber);
    setText(SettingText::Copy1Name, s.CopyNames[0]);
    setFlag(SettingFlag::PrintSlipNumberList, s.PrintSlipNumberList);
    setFlag(SettingFlag::SendSlipData, s.SendSlipData);
    setFlag(SettingFlag::RoundExclusiveTax, s.TaxRounding[0]);
    setFlag(SettingFlag::RoundBase, s.TaxRounding[1]);
    setFlag(SettingFlag::PrintLineNumbers, s.PrintLineNumbers);
    // The two colours are read at different points in the file order. Each call keeps the other
    // colour as it stands, and each may emit ruleColoursChanged.
    setRuleColours(static_cast<quint32>(s.RuleColour), m_whiteRuleTextColour);
    setFlag(SettingFlag::Copy2, s.PrintCopies[1]);
    setText(SettingText::Copy2Name, s.CopyNames[1]);
    setRuleColours(m_ruleColour, static_cast<quint32>(s.WhiteRuleTextColor));
    setProvisoSource(s.ReceiptProvisoSource);
    setText(SettingText::SlipKindNames, EditorLines(s.SlipKindNames));
    setFlag(SettingFlag::OmitTelephoneLine, s.OmitTelephoneLine);
    setFlag(SettingFlag::Copy3, s.PrintCopies[2]);
    setText(SettingText::Copy3Name, s.CopyNames[2]);
    setRegistrationNumber(s.RegistrationNumber);
    setFlag(SettingFlag::CheckQualified, s.CheckQualified);
    setFlag(SettingFlag::KeepIssuedPdfs, s.CheckArchive);
    setFlag(SettingFlag::SimplifiedInvoice, s.SimplifiedInvoice);
    setClosingDay(s.ClosingDay);
    // Only 1 selects the combined invoice; every other value, including 0 and unknown ones,
    // selects the slips.
    setQualifiedDocument(s.QualifiedDocument == 1 ? InvoiceTaxBasis::Invoice : InvoiceTaxBasis::Slips);
}

void SettingsModel::writeTo(SettingsFile &s) const
{
    s.PrintPosition = {text(SettingText::VerticalOffset), text(SettingText::HorizontalOffset)};
    s.PlainPrinting = flag(SettingFlag::PlainPrinting);
    // This relies on Copy1..Copy3 and Copy1Name..Copy3Name both being the first three enum values,
    // as copyFlag and copyName assume.
    for (int i = 0; i < 3; ++i) {
        s.PrintCopies[static_cast<std::size_t>(i)] = flag(copyFlag(i));
        s.CopyNames[static_cast<std::size_t>(i)] = copyName(i);
    }
    s.OmitProductNumber = flag(SettingFlag::OmitProductNumber);
    s.PrintSlipNumberList = flag(SettingFlag::PrintSlipNumberList);
    s.SendSlipData = flag(SettingFlag::SendSlipData);
    s.TaxRounding = {flag(SettingFlag::RoundExclusiveTax), flag(SettingFlag::RoundBase)};
    s.PrintLineNumbers = flag(SettingFlag::PrintLineNumbers);
    s.RuleColour = static_cast<int>(m_ruleColour);
    s.WhiteRuleTextColor = static_cast<int>(m_whiteRuleTextColour);
    s.ReceiptProvisoSource = m_provisoSource;
    s.SlipKindNames = FileLines(text(SettingText::SlipKindNames));
    s.OmitTelephoneLine = flag(SettingFlag::OmitTelephoneLine);
    s.RegistrationNumber = m_registrationNumber;
    s.CheckQualified = flag(SettingFlag::CheckQualified);
    s.CheckArchive = flag(SettingFlag::KeepIssuedPdfs);
    s.SimplifiedInvoice = flag(SettingFlag::SimplifiedInvoice);
    s.ClosingDay = m_closingDay;
    s.QualifiedDocument = static_cast<int>(m_qualifiedDocument);
}

void SettingsModel::applyTaxRounding(SlipEditor &editor) const
{
    // Only the exclusive-tax rounding reaches the editor; RoundBase is written back to the file
    // but never applied.
    editor.setRoundsExclusiveTax(isOn(SettingFlag::RoundExclusiveTax));
}
