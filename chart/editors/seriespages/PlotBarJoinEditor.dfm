inherited BarJoinEditor: TBarJoinEditor
  inherited PageControl1: TPageControl
    inherited TabFormat: TTabSheet
      object BJoin: TButtonPen
        Left = 230
        Top = 200
        Width = 100
        Height = 25
        Caption = '&Join...'
      end
    end
  end
end
