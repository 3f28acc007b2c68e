#!/usr/bin/env python3
"""Writes the exchange-file golden files: CP932 text, CR LF after every line.

The files the program writes (add5.sys for the money-transfer companion, add5r.sys, ntok.sys) are what a
companion must receive for the slip built in tst_exchange.cpp; the files the companions write are read
back there. Run from this folder."""
import os

def write(case, name, lines, tail=b""):
    os.makedirs(case, exist_ok=True)
    data = b"".join(line.encode("cp932") + b"\r\n" for line in lines) + tail
    with open(os.path.join(case, name), "wb") as f:
        f.write(data)

customer = ["100-0001", "東京都港区芝1#$%&2", "芝ビル", "", "山田商店", "", "03-1111-2222"] + [""] * 14 + ["3625"]
with_data = [
    "伝票No : 000012　　年月日 : 2024/05/01",
    " りんご \\1,200 x 3",
    " ぶどう \\12.5 x 2",
    "-" * 55,
    "本体:\\3,295　消費税:\\330　税込:\\3,625",
    "[TextEnd]",
]
without_data = ["年月日 : 2024/05/01", "伝票No : 000012", "[TextEnd]"]

write("transfer", "add5.sys", ["0", "0"] + customer + with_data)
write("address-send", "add5r.sys", ["[SendData]"] + customer + without_data)
write("accounting", "ntok.sys", ["2024/05/01", "08", "40", "＃000012山田商店", "3625"])

# From the companions.
handover = ["2", "3", "100-0001", "東京都千代田区千代田1#$%&2", "見本ビル3階", "x", "見本商事", "x", "03-0000-0000"]
handover += [""] * 12 + ["0", "自由文", "[TextEnd]"]
write("address-handover", "add5.sys", handover + ["御中"])
write("address-handover", "qvAddNList.sys", ["■c", "■a", "■b"])
write("zipfin", "ynoC.sys", ["100-0001", "東京都千代田区千代田"])
write("parcel", "fromPV.sys", [
    "お歳暮セット", "1", "3000", "3000", "のし付",
    "送り状", "2", "0", "0", "",
    "2019/09/30", "", "", "",
    "530-0001", "大阪府大阪市北区梅田1#$%&1", "", "見本花子", "06-0000-0000"])
gift = ["お歳暮セット", "1", "3000", "3000", "x"] + [""] * 25 + ["", "1", "1100", "4400"]
write("parcel", "pm_gift.sys", gift)
