object PlotGallery: TPlotGallery
  Left = 200
  Top = 150
  BorderStyle = bsDialog
  Caption = 'RazArade Gallery'
  ClientWidth = 460
  ClientHeight = 360
  Position = poOwnerFormCenter
  OnCreate = FormCreate
  OnShow = FormShow
  object P1: TPanel
    Left = 0
    Top = 324
    Width = 460
    Height = 36
    Align = alBottom
    BevelOuter = bvNone
    object CB3D: TCheckBox
      Left = 8
      Top = 8
      Width = 60
      Height = 20
      Caption = '&3D'
      Checked = True
      State = cbChecked
      OnClick = CB3DClick
    end
    object CBSmooth: TCheckBox
      Left = 76
      Top = 8
      Width = 90
      Height = 20
      Caption = '&Smooth'
      OnClick = CBSmoothClick
    end
    object BOk: TButton
      Left = 296
      Top = 6
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
    end
    object BCancel: TButton
      Left = 377
      Top = 6
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'Cancel'
      ModalResult = 2
    end
  end
  object TabTypes: TTabControl
    Left = 0
    Top = 0
    Width = 460
    Height = 324
    Align = alClient
    OnChange = TabTypesChange
    object TabPages: TTabControl
      Left = 4
      Top = 28
      Width = 452
      Height = 292
      Align = alClient
      OnChange = TabPagesChange
      object ChartGalleryPanel1: TChartGalleryPanel
        Left = 4
        Top = 28
        Width = 444
        Height = 260
        Align = alClient
      end
    end
  end
end
