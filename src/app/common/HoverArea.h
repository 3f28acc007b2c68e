#pragma once

// The areas of a window that have a hover highlight of their own. A window shows at most one highlight per
// area; the party-record buttons have one each.
enum class HoverArea {
    Toolbar,          // the toolbar band (and the only highlight of the invoice and receipt windows)
    OpenPanel,
    SettingsCaption,
    TotalsPanel,
    GroupPrintBand,
    PartyPanel,
    SlipSheet,
    SaveRecordButton, // the party-record buttons beside the issuer block
    RecallRecordButton,
};
