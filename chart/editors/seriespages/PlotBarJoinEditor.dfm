inherited BarJoinEditor: TBarJoinEditor
  inherited PageControl1: TPageControl
    inherited TabFormat: TTabSheet
      object BJoin: TButtonPen
        Left = 180
        Top = 140
        Width = 100
        Height = 25
        Caption = '&Join...'
      end
    end
  end
end
