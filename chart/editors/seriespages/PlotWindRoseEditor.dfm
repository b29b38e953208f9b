inherited WindRoseEditor: TWindRoseEditor
  inherited PageControl1: TPageControl
    inherited TabSheet2: TTabSheet
      object CBMirror: TCheckBox
        Left = 200
        Top = 8
        Width = 110
        Height = 20
        Caption = 'Mirr&ored'
        OnClick = CBMirrorClick
      end
    end
  end
end
