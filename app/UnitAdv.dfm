object Form_Adv: TForm_Adv
  Left = 0
  Top = 0
  BorderStyle = bsNone
  Caption = 'Expert mode'
  ClientWidth = 760
  ClientHeight = 520
  Constraints.MinWidth = 765
  Constraints.MinHeight = 492
  OnCreate = FormCreate
  OnCloseQuery = FormCloseQuery
  OnClose = FormClose
  OnResize = FormResize
  object Panel_Top: TKwPanel
    Left = 0
    Top = 0
    Width = 760
    Height = 22
    Align = alTop
    Color = clActiveCaption
    object Label_TopName: TKwLabel
      Left = 6
      Top = 3
      Width = 200
      Height = 16
      Caption = 'Expert mode'
      Font.Color = clCaptionText
      Font.Style = [fsBold]
      ParentFont = False
    end
    object BmpButton_Close: TKwBmpButton
      Left = 739
      Top = 1
      Width = 20
      Height = 20
      Bitmaps.Up.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000130B0000130B00000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800000000080800080800080800080800080800080800080800000000080
        8000808000808000808000808000808000808000000000000000808000808000
        8080008080008080000000000000008080008080008080008080008080008080
        0080800080800000000000000080800080800080800000000000000080800080
        8000808000808000808000808000808000808000808000808000000000000000
        8080000000000000008080008080008080008080008080008080008080008080
        0080800080800080800080800000000000000000000080800080800080800080
        8000808000808000808000808000808000808000808000808000808000000000
        0000000000008080008080008080008080008080008080008080008080008080
        0080800080800080800000000000000080800000000000000080800080800080
        8000808000808000808000808000808000808000808000000000000000808000
        8080008080000000000000008080008080008080008080008080008080008080
        0080800000000000000080800080800080800080800080800000000000000080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
      Bitmaps.Down.Data = {
        36030000424D3603000000000000360000002800000010000000100000000100
        18000000000000030000130B0000130B00000000000000000000008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000000000808000808000
        8080008080008080008080008080000000008080008080008080008080008080
        0080800080800000000000000080800080800080800080800080800000000000
        0000808000808000808000808000808000808000808000808000000000000000
        8080008080008080000000000000008080008080008080008080008080008080
        0080800080800080800080800000000000000080800000000000000080800080
        8000808000808000808000808000808000808000808000808000808000808000
        0000000000000000008080008080008080008080008080008080008080008080
        0080800080800080800080800080800000000000000000000080800080800080
        8000808000808000808000808000808000808000808000808000808000000000
        0000008080000000000000008080008080008080008080008080008080008080
        0080800080800080800000000000000080800080800080800000000000000080
        8000808000808000808000808000808000808000808000000000000000808000
        8080008080008080008080000000000000008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080008080008080
        0080800080800080800080800080800080800080800080800080800080800080
        8000808000808000808000808000808000808000808000808000808000808000
        8080008080008080008080008080008080008080008080008080}
      OnClick = BmpButton_CloseClick
    end
  end
  object StringGrid1: TKwStringGrid
    Left = 0
    Top = 22
    Width = 760
    Height = 258
    Anchors = [akLeft, akTop, akRight]
    BorderStyle = bsNone
    Color = clBtnFace
    ColCount = 13
    DefaultDrawing = False
    FixedCols = 1
    RowCount = 3
    FixedRows = 2
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine]
    OnDrawCell = StringGrid1DrawCell
  end
  object CheckGroup_GO: TKwCheckGroup
    Left = 0
    Top = 280
    Width = 200
    Height = 173
    Caption = 'Device Mode'
    Items.Strings = (
      'Thermostabilization'
      'Heat Load 1'
      'Heat Load 2'
      'Thermistor'
      'Vacuum'
      'Temperature channel 2')
    ItemHeight = 20
    VerticalSpacing = 4
    StartXPos = 10
    StartYPos = 4
    CheckStates = (
      0
      0
      0
      0
      0
      0)
  end
  object GroupBox_Control: TKwGroupBox
    Left = 200
    Top = 280
    Width = 330
    Height = 173
    Caption = 'Control Panel'
    object Label_HotT: TKwLabel
      Left = 8
      Top = 24
      Width = 170
      Height = 16
      AutoSize = False
      Caption = 'Hot side temperature [°C]'
    end
    object Edit_HotT: TKwNumericEdit
      Left = 180
      Top = 20
      Width = 80
      Height = 24
      DisplayFormat = ',0.0;-,0.0'
      IntegersOnly = False
      OnKeyPress = Edit_HotTKeyPress
    end
    object Button_SetHotT: TKwButton
      Left = 266
      Top = 20
      Width = 56
      Height = 24
      Caption = 'Set'
      OnClick = Button_SetClick
    end
    object Label_Current: TKwLabel
      Left = 8
      Top = 54
      Width = 170
      Height = 16
      AutoSize = False
      Caption = 'TE Cooler current [mA]'
    end
    object Edit_Current: TKwNumericEdit
      Left = 180
      Top = 50
      Width = 80
      Height = 24
      DisplayFormat = ',0;'
      IntegersOnly = False
      OnKeyPress = Edit_HotTKeyPress
    end
    object Button_SetCurrent: TKwButton
      Left = 266
      Top = 50
      Width = 56
      Height = 24
      Caption = 'Set'
      OnClick = Button_SetClick
    end
    object Label_Heat1: TKwLabel
      Left = 8
      Top = 84
      Width = 170
      Height = 16
      AutoSize = False
      Caption = 'Heat Load 1 [mW]'
    end
    object Edit_Heat1: TKwNumericEdit
      Left = 180
      Top = 80
      Width = 80
      Height = 24
      DisplayFormat = ',0;'
      IntegersOnly = False
      OnKeyPress = Edit_HotTKeyPress
    end
    object Button_SetHeat1: TKwButton
      Left = 266
      Top = 80
      Width = 56
      Height = 24
      Caption = 'Set'
      OnClick = Button_SetClick
    end
    object Label_Heat2: TKwLabel
      Left = 8
      Top = 114
      Width = 170
      Height = 16
      AutoSize = False
      Caption = 'Heat Load 2 [mW]'
    end
    object Edit_Heat2: TKwNumericEdit
      Left = 180
      Top = 110
      Width = 80
      Height = 24
      DisplayFormat = ',0;'
      IntegersOnly = False
      OnKeyPress = Edit_HotTKeyPress
    end
    object Button_SetHeat2: TKwButton
      Left = 266
      Top = 110
      Width = 56
      Height = 24
      Caption = 'Set'
      OnClick = Button_SetClick
    end
  end
  object GroupBox_Log: TKwGroupBox
    Left = 530
    Top = 280
    Width = 230
    Height = 173
    Caption = 'Log File'
    object Label_LogMessage: TKwLabel
      Left = 8
      Top = 20
      Width = 214
      Height = 100
      AutoSize = False
      WordWrap = True
    end
    object Button_LogStart: TKwButton
      Left = 8
      Top = 135
      Width = 68
      Height = 25
      Caption = 'Start'
      OnClick = Button_LogStartClick
    end
    object Button_LogPause: TKwButton
      Left = 80
      Top = 135
      Width = 68
      Height = 25
      Caption = 'Pause'
      OnClick = Button_LogPauseClick
    end
    object Button_LogStop: TKwButton
      Left = 152
      Top = 135
      Width = 68
      Height = 25
      Caption = 'Stop'
      Enabled = False
      OnClick = Button_LogStopClick
    end
  end
  object Button_Apply: TKwButton
    Left = 0
    Top = 475
    Width = 120
    Height = 25
    Caption = 'Apply'
    OnClick = Button_ApplyClick
  end
  object Button_GetPoint: TKwButton
    Left = 200
    Top = 475
    Width = 120
    Height = 25
    Caption = 'Get point'
    OnClick = Button_GetPointClick
  end
  object SaveDialog: TSaveDialog
    DefaultExt = '*.txt'
    Filter = 'KW4170 Text File|*.txt'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing]
  end
end
