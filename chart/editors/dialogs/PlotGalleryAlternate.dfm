object PlotGalleryForm: TPlotGalleryForm
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'RazArade Pro Gallery'
  ClientWidth = 560
  ClientHeight = 380
  Position = poOwnerFormCenter
  OnCreate = FormCreate
  OnShow = FormShow
  object PanelTop: TPanel
    Left = 0
    Top = 0
    Width = 560
    Height = 34
    Align = alTop
    BevelOuter = bvNone
    object Label1: TLabel
      Left = 8
      Top = 9
      Width = 50
      Height = 16
      Caption = '&Gallery:'
      FocusControl = CBPage
    end
    object CBPage: TComboBox
      Left = 64
      Top = 5
      Width = 160
      Height = 24
      Style = csDropDownList
      Sorted = True
      OnChange = CBPageChange
    end
    object CB3D: TCheckBox
      Left = 240
      Top = 7
      Width = 60
      Height = 20
      Caption = '&3D'
      Checked = True
      State = cbChecked
      OnClick = CB3DClick
    end
    object CBSmooth: TCheckBox
      Left = 310
      Top = 7
      Width = 90
      Height = 20
      Caption = '&Smooth'
      OnClick = CBSmoothClick
    end
  end
  object PanelBottom: TPanel
    Left = 0
    Top = 344
    Width = 560
    Height = 36
    Align = alBottom
    BevelOuter = bvNone
    object BOk: TButton
      Left = 396
      Top = 6
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
    end
    object BCancel: TButton
      Left = 477
      Top = 6
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'Cancel'
      ModalResult = 2
    end
  end
end
