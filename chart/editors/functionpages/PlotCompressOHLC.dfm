object CompressFuncEditor: TCompressFuncEditor
  Left = 300
  Top = 200
  ClientWidth = 320
  ClientHeight = 104
  object RadioDate: TRadioButton
    Left = 8
    Top = 8
    Width = 140
    Height = 20
    Caption = '&Date period:'
    Checked = True
    OnClick = RadioDateClick
  end
  object CBDatePeriod: TComboFlat
    Left = 150
    Top = 6
    Width = 150
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'Daily (none)'
      'Weekly'
      'Monthly'
      'Bi-Monthly'
      'Quarterly'
      'Yearly')
    OnClick = CBDatePeriodChange
    OnChange = CBDatePeriodChange
  end
  object RadioTime: TRadioButton
    Left = 8
    Top = 40
    Width = 140
    Height = 20
    Caption = '&Time period:'
    OnClick = RadioTimeClick
  end
  object CBTimePeriod: TComboFlat
    Left = 150
    Top = 38
    Width = 150
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'Second'
      'TenSecond'
      'Minute'
      'TwoMinutes'
      'FiveMinutes'
      'TenMinutes'
      'FifteenMinutes'
      'TwentyMinutes'
      'HalfHour'
      'Hour'
      'TwoHours'
      'ThreeHour'
      'SixHour'
      'TwelveHour')
    DropDownCount = 14
    OnClick = CBTimePeriodChange
    OnChange = CBTimePeriodChange
  end
  object RadioPoints: TRadioButton
    Left = 8
    Top = 72
    Width = 140
    Height = 20
    Caption = '&Number of points:'
    OnClick = RadioPointsClick
  end
  object ENum: TEdit
    Left = 150
    Top = 70
    Width = 56
    Height = 24
    Text = '1'
    OnChange = ENumChange
    OnClick = ENumClick
  end
  object UpDown1: TUpDown
    Left = 206
    Top = 70
    Width = 17
    Height = 24
    Associate = ENum
    Min = 0
    Max = 32767
    Position = 1
  end
end
