#pragma once

class QLineEdit;

// An amount field that is typed as the slip's numeric fields are: line breaks and commas (digit grouping)
// go as they are typed or pasted, so "5,000" stands as 5000; the caret then goes to the end.
void TypeAsAmount(QLineEdit *edit);
