object GaugeSeriesEditor: TGaugeSeriesEditor
    Left = 300
    Top = 200
    ClientWidth = 400
    ClientHeight = 280
    OnCreate = FormCreate
    OnShow = FormShow
  object PageControl1: TPageControl
      Left = 0
      Top = 0
      Width = 400
      Height = 300
      Align = alClient
    object TabOptions: TTabSheet
        Caption = 'Options'
      object BLine: TButtonPen
        Left = 8
        Top = 8
        Width = 110
        Height = 25
        Caption = '&Line...'
      end
      object BAxis: TButtonPen
        Left = 8
        Top = 39
        Width = 110
        Height = 25
        Caption = '&Axis...'
      end
      object CheckBox4: TCheckBox
        Left = 8
        Top = 70
        Width = 110
        Height = 20
        Caption = 'Full Repaint'
        OnClick = CheckBox4Click
      end
      object Button1: TButton
        Left = 8
        Top = 96
        Width = 110
        Height = 25
        Caption = '&Center...'
        OnClick = Button1Click
      end
      object Button3: TButton
        Left = 8
        Top = 127
        Width = 110
        Height = 25
        Caption = 'End Point...'
        OnClick = Button3Click
      end
      object Label6: TLabel
        Left = 8
        Top = 162
        Width = 80
        Height = 16
        Caption = 'Hand style:'
        FocusControl = ComboBox1
      end
      object ComboBox1: TComboBox
        Left = 98
        Top = 158
        Width = 120
        Height = 24
        Style = csDropDownList
        Items.Strings = (
          'Line'
          'Triangle')
        OnChange = ComboBox1Change
      end
      object Label7: TLabel
        Left = 230
        Top = 12
        Width = 80
        Height = 16
        Caption = 'Total angle:'
        FocusControl = Edit6
      end
      object Edit6: TEdit
        Left = 320
        Top = 8
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit6Change
      end
      object UDAngle: TUpDown
        Left = 364
        Top = 8
        Width = 17
        Height = 24
        Associate = Edit6
        Max = 360
      end
      object Label8: TLabel
        Left = 230
        Top = 42
        Width = 80
        Height = 16
        Caption = 'Distance:'
        FocusControl = Edit7
      end
      object Edit7: TEdit
        Left = 320
        Top = 38
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit7Change
      end
      object UDDist: TUpDown
        Left = 364
        Top = 38
        Width = 17
        Height = 24
        Associate = Edit7
        Min = -500
        Max = 500
      end
      object Label9: TLabel
        Left = 230
        Top = 72
        Width = 80
        Height = 16
        Caption = '&Value:'
        FocusControl = Edit8
      end
      object Edit8: TEdit
        Left = 320
        Top = 68
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit8Change
      end
      object UDValue: TUpDown
        Left = 364
        Top = 68
        Width = 17
        Height = 24
        Associate = Edit8
        Min = -32767
        Max = 32767
        Thousands = False
      end
    end
    object TabLabels: TTabSheet
        Caption = 'Labels'
      object CheckBox1: TCheckBox
        Left = 8
        Top = 8
        Width = 110
        Height = 20
        Caption = 'Show labels'
        OnClick = CheckBox1Click
      end
      object Button2: TButton
        Left = 8
        Top = 34
        Width = 110
        Height = 25
        Caption = '&Font...'
        OnClick = Button2Click
      end
      object Label1: TLabel
        Left = 8
        Top = 69
        Width = 80
        Height = 16
        Caption = 'Format:'
        FocusControl = Edit1
      end
      object Edit1: TEdit
        Left = 98
        Top = 65
        Width = 80
        Height = 24
        Text = ''
        OnChange = Edit1Change
      end
      object CBInside: TCheckBox
        Left = 8
        Top = 95
        Width = 110
        Height = 20
        Caption = '&Inside'
        OnClick = CBInsideClick
      end
      object Label11: TLabel
        Left = 8
        Top = 125
        Width = 80
        Height = 16
        Caption = '&Increment:'
        FocusControl = Edit11
      end
      object Edit11: TEdit
        Left = 98
        Top = 121
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit11Change
      end
      object UDIncrement: TUpDown
        Left = 142
        Top = 121
        Width = 17
        Height = 24
        Associate = Edit11
        Min = -32767
        Max = 32767
        Thousands = False
      end
    end
    object TabTicks: TTabSheet
        Caption = 'Ticks'
      object BTicks: TButtonPen
        Left = 8
        Top = 8
        Width = 110
        Height = 25
        Caption = '&Ticks'
      end
      object BMinor: TButtonPen
        Left = 8
        Top = 39
        Width = 110
        Height = 25
        Caption = '&Minor'
      end
      object Label2: TLabel
        Left = 8
        Top = 74
        Width = 80
        Height = 16
        Caption = '&Minimum:'
        FocusControl = Edit9
      end
      object Edit9: TEdit
        Left = 98
        Top = 70
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit9Change
      end
      object UDMin: TUpDown
        Left = 142
        Top = 70
        Width = 17
        Height = 24
        Associate = Edit9
        Min = -32767
        Max = 32767
        Thousands = False
      end
      object Label3: TLabel
        Left = 8
        Top = 104
        Width = 80
        Height = 16
        Caption = 'Ma&ximum:'
        FocusControl = Edit10
      end
      object Edit10: TEdit
        Left = 98
        Top = 100
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit10Change
      end
      object UDMax: TUpDown
        Left = 142
        Top = 100
        Width = 17
        Height = 24
        Associate = Edit10
        Min = -32767
        Max = 32767
        Thousands = False
      end
      object Label4: TLabel
        Left = 8
        Top = 134
        Width = 80
        Height = 16
        Caption = 'Tick length:'
        FocusControl = Edit4
      end
      object Edit4: TEdit
        Left = 98
        Top = 130
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit4Change
      end
      object UpDown3: TUpDown
        Left = 142
        Top = 130
        Width = 17
        Height = 24
        Associate = Edit4
      end
      object Label5: TLabel
        Left = 8
        Top = 164
        Width = 80
        Height = 16
        Caption = 'Minor distance:'
        FocusControl = Edit3
      end
      object Edit3: TEdit
        Left = 98
        Top = 160
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit3Change
      end
      object UpDown2: TUpDown
        Left = 142
        Top = 160
        Width = 17
        Height = 24
        Associate = Edit3
      end
      object Label10: TLabel
        Left = 200
        Top = 74
        Width = 80
        Height = 16
        Caption = 'Minor count:'
        FocusControl = Edit2
      end
      object Edit2: TEdit
        Left = 290
        Top = 70
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit2Change
      end
      object UpDown1: TUpDown
        Left = 334
        Top = 70
        Width = 17
        Height = 24
        Associate = Edit2
      end
      object Label12: TLabel
        Left = 200
        Top = 104
        Width = 80
        Height = 16
        Caption = 'Minor length:'
        FocusControl = Edit5
      end
      object Edit5: TEdit
        Left = 290
        Top = 100
        Width = 44
        Height = 24
        Text = '0'
        OnChange = Edit5Change
      end
      object UpDown4: TUpDown
        Left = 334
        Top = 100
        Width = 17
        Height = 24
        Associate = Edit5
      end
    end
  end
end
