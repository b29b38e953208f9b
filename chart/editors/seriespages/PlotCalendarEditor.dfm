object CalendarSeriesEditor: TCalendarSeriesEditor
  Left = 300
  Top = 200
  Caption = 'Calendar'
  ClientWidth = 360
  ClientHeight = 260
  OnCreate = FormCreate
  OnShow = FormShow
  object PageControl1: TPageControl
    Left = 0
    Top = 0
    Width = 360
    Height = 260
    Align = alClient
    object TabOptions: TTabSheet
      Caption = 'Options'
      object ButtonPen1: TButtonPen
        Left = 8
        Top = 6
        Width = 100
        Height = 25
        Caption = '&Lines...'
      end
      object CBWeekDays: TCheckBox
        Left = 8
        Top = 40
        Width = 140
        Height = 20
        Caption = 'Show &Weekdays'
        OnClick = CBWeekDaysClick
      end
      object CBWeekUpper: TCheckBox
        Left = 150
        Top = 40
        Width = 140
        Height = 20
        Caption = '&Uppercase'
        OnClick = CBWeekUpperClick
      end
      object CBTrailing: TCheckBox
        Left = 8
        Top = 64
        Width = 140
        Height = 20
        Caption = '&Trailing days'
        OnClick = CBTrailingClick
      end
      object CBToday: TCheckBox
        Left = 8
        Top = 88
        Width = 140
        Height = 20
        Caption = 'Show T&oday'
        OnClick = CBTodayClick
      end
      object CBMonths: TCheckBox
        Left = 8
        Top = 112
        Width = 140
        Height = 20
        Caption = 'Show &Months'
        OnClick = CBMonthsClick
      end
      object CBMonthUpper: TCheckBox
        Left = 150
        Top = 112
        Width = 140
        Height = 20
        Caption = 'U&ppercase'
        OnClick = CBMonthUpperClick
      end
      object CBPrevious: TCheckBox
        Left = 8
        Top = 136
        Width = 140
        Height = 20
        Caption = 'Show Pr&evious Button'
        OnClick = CBPreviousClick
      end
      object CBNext: TCheckBox
        Left = 8
        Top = 160
        Width = 140
        Height = 20
        Caption = 'Show Ne&xt Button'
        OnClick = CBNextClick
      end
    end
    object TabDays: TTabSheet
      Caption = 'Days'
      object PageDays: TPageControl
        Left = 0
        Top = 0
        Width = 352
        Height = 230
        Align = alClient
      end
    end
    object TabWeekDays: TTabSheet
      Caption = 'Weekdays'
      object PageWeekDays: TPageControl
        Left = 0
        Top = 0
        Width = 352
        Height = 230
        Align = alClient
      end
    end
    object TabToday: TTabSheet
      Caption = 'Today'
      object PageToday: TPageControl
        Left = 0
        Top = 0
        Width = 352
        Height = 230
        Align = alClient
      end
    end
    object TabSunday: TTabSheet
      Caption = 'Sunday'
      object PageSunday: TPageControl
        Left = 0
        Top = 0
        Width = 352
        Height = 230
        Align = alClient
      end
    end
    object TabTrailing: TTabSheet
      Caption = 'Trailing'
      object PageTrailing: TPageControl
        Left = 0
        Top = 0
        Width = 352
        Height = 230
        Align = alClient
      end
    end
    object TabMonths: TTabSheet
      Caption = 'Months'
      object PageMonths: TPageControl
        Left = 0
        Top = 0
        Width = 352
        Height = 230
        Align = alClient
      end
    end
  end
end
