// The protocol window comes from its form: the cp1251 caption, hidden, one
// empty memo filling it, in Times New Roman of height -13 with the Cyrillic
// character set.
#include "app/UnitHistory.h"

#include <gtest/gtest.h>

TEST(ProtocolWindow, ReadFromItsFormHiddenWithOneEmptyMemoFillingIt) {
    auto* form = NewForm<TForm_History>(nullptr);
    EXPECT_EQ(form->Caption(), AnsiString("\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB"));   // "Протокол"
    EXPECT_FALSE(form->Visible());
    ASSERT_NE(form->Memo1, nullptr);
    EXPECT_EQ(form->Memo1->Align(), alClient);
    EXPECT_EQ(form->Memo1->Lines()->Count(), 0);
    EXPECT_EQ(form->Memo1->Width(), form->ClientWidth());
    EXPECT_EQ(form->Memo1->Font()->Name(), "Times New Roman");
    EXPECT_EQ(form->Memo1->Font()->Height(), -13);
    EXPECT_EQ(form->Memo1->Font()->Charset(), RUSSIAN_CHARSET);
    delete form;
}
