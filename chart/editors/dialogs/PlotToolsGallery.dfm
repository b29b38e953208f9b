object PlotToolsGallery: TPlotToolsGallery
  Left = 250
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Chart Tools Gallery'
  ClientWidth = 300
  ClientHeight = 300
  Position = poOwnerFormCenter
  OnShow = FormShow
  object Panel1: TPanel
    Left = 0
    Top = 264
    Width = 300
    Height = 36
    Align = alBottom
    BevelOuter = bvNone
    object BAdd: TButton
      Left = 136
      Top = 6
      Width = 75
      Height = 25
      Caption = '&Add'
      Default = True
      Enabled = False
      ModalResult = 1
    end
    object BCancel: TButton
      Left = 217
      Top = 6
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'Cancel'
      ModalResult = 2
    end
  end
  object TabControl1: TTabControl
    Left = 0
    Top = 0
    Width = 300
    Height = 264
    Align = alClient
    OnChange = TabControl1Change
    object LBTool: TListBox
      Left = 4
      Top = 28
      Width = 292
      Height = 232
      Align = alClient
      Style = lbOwnerDrawFixed
      ItemHeight = 20
      Sorted = True
      OnClick = LBToolClick
      OnDblClick = LBToolDblClick
      OnDrawItem = LBToolDrawItem
    end
  end
end
