object Form_Proper: TForm_Proper
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Connection property'
  ClientWidth = 290
  ClientHeight = 150
  FormStyle = fsStayOnTop
  Position = poMainFormCenter
  OnCreate = FormCreate
  object GroupBox1: TKwGroupBox
    Left = 8
    Top = 8
    Width = 274
    Height = 90
    Caption = 'Parameters'
    object Label1: TKwLabel
      Left = 10
      Top = 24
      Width = 130
      Height = 16
      AutoSize = False
      Caption = 'Com Port Number'
    end
    object ComboBox_Port: TKwComboBox
      Left = 160
      Top = 20
      Width = 100
      Height = 24
      Style = csDropDownList
      Items.Strings = (
        '1'
        '2'
        '3'
        '4'
        '5'
        '6'
        '7'
        '8'
        '9'
        '10')
    end
    object Label2: TKwLabel
      Left = 10
      Top = 56
      Width = 130
      Height = 16
      AutoSize = False
      Caption = 'Com Port baud rate'
    end
    object ComboBox_Baud: TKwComboBox
      Left = 160
      Top = 52
      Width = 100
      Height = 24
      Style = csDropDownList
      Items.Strings = (
        '110'
        '300'
        '1200'
        '2400'
        '4800'
        '9600'
        '19200'
        '38400'
        '57600'
        '115200'
        '230400'
        '921600')
    end
  end
  object Button_OK: TKwButton
    Left = 112
    Top = 110
    Width = 80
    Height = 28
    Caption = 'OK'
    Default = True
    ModalResult = 1
    OnClick = Button_OKClick
  end
  object Button_Cancel: TKwButton
    Left = 202
    Top = 110
    Width = 80
    Height = 28
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
  end
end
