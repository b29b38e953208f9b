object PlotShadowEditor: TPlotShadowEditor
  Left = 300
  Top = 200
  Caption = 'Shadow editor'
  ClientWidth = 230
  ClientHeight = 150
  OnCreate = FormCreate
  OnShow = FormShow
  object Label1: TLabel
    Left = 8
    Top = 10
    Width = 90
    Height = 16
    Caption = '&Horiz. Size:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 104
    Top = 6
    Width = 50
    Height = 24
    Text = '0'
    OnChange = Edit1Change
  end
  object UDShadowSize: TUpDown
    Left = 154
    Top = 6
    Width = 17
    Height = 24
    Associate = Edit1
    Min = -1000
    Max = 1000
    Thousands = False
  end
  object Label2: TLabel
    Left = 8
    Top = 40
    Width = 90
    Height = 16
    Caption = '&Vert. Size:'
    FocusControl = EVertSize
  end
  object EVertSize: TEdit
    Left = 104
    Top = 36
    Width = 50
    Height = 24
    Text = '0'
    OnChange = EVertSizeChange
  end
  object UDShaVert: TUpDown
    Left = 154
    Top = 36
    Width = 17
    Height = 24
    Associate = EVertSize
    Min = -1000
    Max = 1000
    Thousands = False
  end
  object Label3: TLabel
    Left = 8
    Top = 70
    Width = 90
    Height = 16
    Caption = '&Transparency:'
    FocusControl = EShadowTransp
  end
  object EShadowTransp: TEdit
    Left = 104
    Top = 66
    Width = 50
    Height = 24
    Text = '0'
    OnChange = EShadowTranspChange
  end
  object UDShadowTransp: TUpDown
    Left = 154
    Top = 66
    Width = 17
    Height = 24
    Associate = EShadowTransp
  end
  object CBSmooth: TCheckBox
    Left = 8
    Top = 98
    Width = 90
    Height = 20
    Caption = '&Smooth'
    OnClick = CBSmoothClick
  end
  object BShadowColor: TButtonColor
    Left = 104
    Top = 96
    Width = 110
    Height = 25
    Caption = '&Color...'
    OnClick = BShadowColorClick
  end
  object BOK: TButton
    Left = 140
    Top = 122
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    Visible = False
  end
end
