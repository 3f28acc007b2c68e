#pragma once

#include <QString>

// The seal for the current issuer, as a bitmap path (empty = no seal):
// 1. the issuer's own seal, dataRoot + "Corvid_Data/Pelmo_納品元/はんこ/" + the issuer name line as it
//    stands (untrimmed) + ".bmp", or, when there is none, + the name the issuer record is stored under
//    (SafeIssuerRecordName: "青空/商事" is stored as "青空／商事") + ".bmp";
// 2. else the first "*.bmp" in dataRoot + "Pelmo_Data/" (names in ascending order);
// 3. else none.
// dataRoot ends with a separator. The caller loads the picture and places it (PlaceSeal).
QString SelectIssuerSeal(const QString &dataRoot, const QString &issuerName);

// The folder of the issuers' seals under the data root.
QString IssuerSealFolder(const QString &dataRoot);
