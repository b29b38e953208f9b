object FormatEditor: TFormatEditor
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Numeric Format'
  ClientWidth = 330
  ClientHeight = 268
  Position = poOwnerFormCenter
  OnCreate = FormCreate
  OnShow = FormShow
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 330
    Height = 96
    Align = alTop
    BevelOuter = bvNone
    object Label1: TLabel
      Left = 120
      Top = 10
      Width = 60
      Height = 16
      Caption = 'D&ecimals:'
      FocusControl = Edit1
    end
    object Label2: TLabel
      Left = 120
      Top = 64
      Width = 60
      Height = 16
      Caption = '&Fixed:'
      FocusControl = Edit2
    end
    object RBInteger: TRadioButton
      Left = 8
      Top = 8
      Width = 104
      Height = 20
      Caption = '&Number'
      OnClick = RBIntegerClick
    end
    object CBPercent: TCheckBox
      Left = 24
      Top = 30
      Width = 88
      Height = 20
      Caption = '&Percent'
      OnClick = CBPercentClick
    end
    object CBThousands: TCheckBox
      Left = 24
      Top = 50
      Width = 88
      Height = 20
      Caption = '&Thousands'
      OnClick = RBKindClick
    end
    object CBCurrency: TCheckBox
      Left = 24
      Top = 70
      Width = 88
      Height = 20
      Caption = 'C&urrency'
      OnClick = RBKindClick
    end
    object Edit1: TEdit
      Left = 188
      Top = 6
      Width = 40
      Height = 24
      Text = '0'
    end
    object UpDown1: TUpDown
      Left = 228
      Top = 6
      Width = 17
      Height = 24
      Associate = Edit1
      Max = 20
    end
    object CBFixedDecimals: TCheckBox
      Left = 188
      Top = 34
      Width = 130
      Height = 20
      Caption = 'F&ixed'
    end
    object Edit2: TEdit
      Left = 188
      Top = 60
      Width = 40
      Height = 24
      Text = '0'
    end
    object UpDown2: TUpDown
      Left = 228
      Top = 60
      Width = 17
      Height = 24
      Associate = Edit2
      Max = 20
    end
  end
  object GroupBox1: TGroupBox
    Left = 4
    Top = 98
    Width = 322
    Height = 128
    TabOrder = 1
    object RBDate: TRadioButton
      Left = 8
      Top = 20
      Width = 110
      Height = 20
      Caption = '&Date Time:'
      OnClick = RBKindClick
    end
    object CBDate: TComboBox
      Left = 124
      Top = 18
      Width = 188
      Height = 24
      Enabled = False
      Items.Strings = (
        'mm-yyyy'
        'mm-dd-yy'
        'dd-mm-yyyy'
        'mmm'
        'ddd'
        'MM')
    end
    object RBCustom: TRadioButton
      Left = 8
      Top = 56
      Width = 110
      Height = 20
      Caption = '&Custom:'
      OnClick = RBKindClick
    end
    object CBCustom: TComboBox
      Left = 124
      Top = 54
      Width = 188
      Height = 24
      Enabled = False
    end
    object RBGeo: TRadioButton
      Left = 8
      Top = 92
      Width = 110
      Height = 20
      Caption = '&Geographic:'
      OnClick = RBKindClick
    end
    object CBGeo: TComboBox
      Left = 124
      Top = 90
      Width = 188
      Height = 24
      Enabled = False
    end
  end
  object Panel2: TPanel
    Left = 0
    Top = 230
    Width = 330
    Height = 38
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 2
    object Button1: TButton
      Left = 164
      Top = 6
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
    end
    object Button2: TButton
      Left = 247
      Top = 6
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'Cancel'
      ModalResult = 2
    end
  end
end
