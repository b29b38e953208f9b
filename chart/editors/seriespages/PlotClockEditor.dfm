inherited ClockEditor: TClockEditor
  inherited PageControl1: TPageControl
    inherited TabSheet1: TTabSheet
      inherited CBClose: TCheckBox
        Visible = False
      end
      inherited LAngleInc: TLabel
        Visible = False
      end
      inherited SEAngleInc: TEdit
        Visible = False
      end
      inherited UDAngleInc: TUpDown
        Visible = False
      end
      inherited LRadiusInc: TLabel
        Visible = False
      end
      inherited SERadiusInc: TEdit
        Visible = False
      end
      inherited UDRadiusInc: TUpDown
        Visible = False
      end
      inherited BPen: TButtonPen
        Visible = False
      end
      inherited Label1: TLabel
        Left = 8
        Top = 42
      end
      inherited Edit1: TEdit
        Left = 98
        Top = 38
      end
      inherited UDTransp: TUpDown
        Left = 142
        Top = 38
      end
      inherited BColor: TButtonColor
        Left = 8
        Top = 8
      end
      object BHour: TButtonPen
        Left = 250
        Top = 8
        Width = 110
        Height = 25
        Caption = '&Hours...'
      end
      object BMinute: TButtonPen
        Left = 250
        Top = 39
        Width = 110
        Height = 25
        Caption = '&Minutes...'
      end
      object BSecond: TButtonPen
        Left = 250
        Top = 70
        Width = 110
        Height = 25
        Caption = '&Seconds...'
      end
      object BRadius: TButtonPen
        Left = 250
        Top = 101
        Width = 110
        Height = 25
        Caption = 'R&adius...'
      end
    end
    inherited TabSheet2: TTabSheet
      inherited CBClockWise: TCheckBox
        Visible = False
      end
      object CBRoman: TCheckBox
        Left = 200
        Top = 8
        Width = 110
        Height = 20
        Caption = '&Roman'
        OnClick = CBRomanClick
      end
    end
  end
end
