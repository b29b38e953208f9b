object VolumePipeSeriesEditor: TVolumePipeSeriesEditor
    Left = 300
    Top = 200
    ClientWidth = 360
    ClientHeight = 200
    OnCreate = FormCreate
    OnShow = FormShow
  object ButtonPen1: TButtonPen
    Left = 8
    Top = 8
    Width = 110
    Height = 25
    Caption = '&Border...'
  end
  object ButtonPen2: TButtonPen
    Left = 8
    Top = 39
    Width = 110
    Height = 25
    Caption = '&Lines...'
  end
  object Button1: TButton
    Left = 8
    Top = 70
    Width = 110
    Height = 25
    Caption = '&Pattern...'
    OnClick = Button1Click
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 101
    Width = 140
    Height = 20
    Caption = '&Brush Back Clear'
    OnClick = CheckBox1Click
  end
  object Label1: TLabel
    Left = 8
    Top = 131
    Width = 80
    Height = 16
    Caption = 'Cone percent:'
    FocusControl = Edit2
  end
  object Edit2: TEdit
    Left = 98
    Top = 127
    Width = 44
    Height = 24
    Text = '30'
    OnChange = Edit2Change
    OnExit = Edit2Exit
  end
  object UpDown1: TUpDown
    Left = 142
    Top = 127
    Width = 17
    Height = 24
    Associate = Edit2
    Position = 30
    Increment = 5
  end
  object CheckGradient: TCheckBox
    Left = 8
    Top = 157
    Width = 110
    Height = 20
    Caption = '&Gradient'
    OnClick = CheckGradientClick
  end
  object Label2: TLabel
    Left = 8
    Top = 187
    Width = 80
    Height = 16
    Caption = 'Gradient &Direction:'
    FocusControl = CBDirection
  end
  object CBDirection: TComboBox
    Left = 102
    Top = 183
    Width = 120
    Height = 24
    Style = csDropDownList
    Items.Strings = (
      'Top Bottom'
      'Left Right')
    OnChange = CBDirectionChange
  end
end
