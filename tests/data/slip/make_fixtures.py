#!/usr/bin/env python3
"""Writes the slip file fixtures, line by line, from the layout of the slip file formats.

Run once from this folder; the fixtures are committed and compared byte for byte by tst_slipfile.
"""

SEP = "#$%&"


def field(text):
    return ">" + text.replace(",", SEP)


# Windows writes the IBM extension codes (FA40-FC4B) for characters that also have an NEC-selected code
# (ED40-EEFC); Python's cp932 codec picks the NEC-selected one, so those characters are mapped here.
IBM = {}
for lead in range(0xFA, 0xFD):
    for trail in range(0x40, 0xFD):
        try:
            IBM.setdefault(bytes([lead, trail]).decode("cp932"), bytes([lead, trail]))
        except UnicodeDecodeError:
            pass


def encode(text):
    out = b""
    for ch in text:
        code = ch.encode("cp932")
        if len(code) == 2 and 0xED <= code[0] <= 0xEE and ch in IBM:
            code = IBM[ch]
        out += code
    return out


def write(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write(encode(line) + b"\r\n")


# A current-format slip: commas in fields, a two-line message, reduced-rate marks, totals edited by hand,
# the third-of-a-sheet layout. Rows 0, 1 and 5 are filled.
party = ["100-0001", "東京都千代田区1-2-3", "髙橋ビル４Ｆ①", "山田商店", "03-1234-5678",
         "〒530-0001", "大阪府大阪市北区梅田9-9", "", "有限会社ｸｱﾎﾞ商会", "TEL 06-0000-0000"]
rows = [["りんご（ふじ）", "1,500", "120", "180,000", "箱入り,特選", 1],
        ["手数料", "1", "1000", "1000", "", 0],
        ["", "", "", "", "", 0], ["", "", "", "", "", 0], ["", "", "", "", "", 0],
        ["みかん～", "2", "300", "600", "－", 1]] + [["", "", "", "", "", 0]] * 22
lines = ["[Ver.20191001]"] + [field(p) for p in party]
for name, qty, price, amount, remarks, mark in rows:
    lines += [field(name), field(qty), field(price), field(amount), field(remarks), ">" + str(mark), "", "", ""]
lines += [" 0",                      # tax added to the amounts
          field("2019/10/01"), ">", field("納品書"), field("000012"),
          field("100"), field("1000"), field("1100"),          # standard rate: tax, base, gross
          field("14448"), field("180600"), field("195048"),    # reduced rate
          field("14548"), field("181600"), field("196000"),    # totals, edited by hand
          ">" + "いつもありがとうございます。<CRLF>次回も,よろしくお願いします".replace(",", SEP),
          field("御中"),
          "-2",                      # ThirdSheet7
          ""]
assert len(lines) == 281
write("current/slip.txt", lines)

# An older slip of 58 lines: seven rows, one tax, the half-sheet layout. Number lines carry blanks around
# the digits.
old_party = ["530-0001", "大阪府大阪市北区", "梅田1-1", "鈴木,工務店", "06-1111-2222",
             "", "東京都港区", "", "発行元株式会社", "03-9999-0000"]
old_rows = [["工事一式", "1", "50000", "50000", "前払い"], ["材料費", "3", "1,000", "3000", ""]] + [[""] * 5] * 5
lines = [field(p) for p in old_party]
for r in old_rows:
    lines += [field(t) for t in r]
lines += [" 1 ", field("2019/09/30"), "", field("請求書"), field("000345"),
          field("4000"), field("53000"), field("53000"),
          ">前回分を含みます<CRLF>以上",
          "",                        # no honorific: read as 様
          " 0 ", "", "end"]
assert len(lines) == 58
write("older/slip.txt", lines)

# An older slip with the extension block: 163 lines, rows 8 to 28 after "--ex--".
lines = [field(p) for p in old_party]
for r in old_rows:
    lines += [field(t) for t in r]
lines += [" 0 ", field("2018/04/01"), "", field("納品書"), field("000346"),
          field("800"), field("10000"), field("10800"),
          ">", field("殿"), "-2 ", "", "--ex--"]
ext_rows = [[""] * 5 for _ in range(21)]
ext_rows[0] = ["八行目", "1", "100", "100", "8"]
ext_rows[20] = ["二十八行目", "2", "50", "100", "末"]
for r in ext_rows:
    lines += [field(t) for t in r]
assert len(lines) == 163
write("older-ex/slip.txt", lines)
