inherited VolumeSeriesEditor: TVolumeSeriesEditor
  Caption = 'Volume'
  ClientHeight = 200
  OnShow = VolumeFormShow
  inherited BColor: TButtonColor
    OnClick = VolumeColorClick
  end
  inherited BOK: TButton
    Visible = False
  end
  inherited BCancel: TButton
    Visible = False
  end
  object CBColorEach: TCheckBox
    Left = 8
    Top = 102
    Width = 120
    Height = 20
    Caption = 'Color &Each'
    OnClick = CBColorEachClick
  end
  object CBUseOrigin: TCheckBox
    Left = 8
    Top = 130
    Width = 120
    Height = 20
    Caption = '&Use Origin'
    OnClick = CBUseOriginClick
  end
  object Label3: TLabel
    Left = 8
    Top = 160
    Width = 50
    Height = 16
    Caption = '&Origin:'
    FocusControl = EOrigin
  end
  object EOrigin: TEdit
    Left = 64
    Top = 156
    Width = 80
    Height = 24
    Enabled = False
    Text = '0'
    OnChange = EOriginChange
  end
end
