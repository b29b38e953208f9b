object Form_Prop: TForm_Prop
  Left = 250
  Top = 150
  BorderStyle = bsSizeToolWin
  Caption = 'Properties'
  ClientWidth = 460
  ClientHeight = 300
  Position = poOwnerFormCenter
  ActiveControl = StringGrid_Wire
  OnCreate = FormCreate
  object PageControl1: TKwPageControl
    Left = 0
    Top = 0
    Width = 460
    Height = 264
    Align = alClient
    ActivePage = TabSheet2
    object TabSheet1: TKwTabSheet
      Caption = 'General Constants'
      object Label_Sb: TKwLabel
        Left = 8
        Top = 16
        Width = 300
        Height = 16
        AutoSize = False
        Caption = 'Bolcman constant'
      end
      object Edit_Sb: TKwNumericEdit
        Left = 320
        Top = 12
        Width = 110
        Height = 24
        DisplayFormat = ';0'
        Enabled = False
        ReadOnly = True
      end
      object Label_Gam: TKwLabel
        Left = 8
        Top = 48
        Width = 300
        Height = 16
        AutoSize = False
        Caption = 'Ceramics emissivity'
      end
      object Edit_Gam: TKwNumericEdit
        Left = 320
        Top = 44
        Width = 110
        Height = 24
        DisplayFormat = '0.#########'
        IntegersOnly = False
      end
      object Label_Cp: TKwLabel
        Left = 8
        Top = 80
        Width = 300
        Height = 16
        AutoSize = False
        Caption = 'Gas heat capacity at the constant pressure [J/kgK]'
      end
      object Edit_Cp: TKwNumericEdit
        Left = 320
        Top = 76
        Width = 110
        Height = 24
        DisplayFormat = '0.#########'
        IntegersOnly = False
      end
      object Label_A1: TKwLabel
        Left = 8
        Top = 112
        Width = 300
        Height = 16
        AutoSize = False
        Caption = 'Ceramics emissivity'
      end
      object Edit_A1: TKwNumericEdit
        Left = 320
        Top = 108
        Width = 110
        Height = 24
        DisplayFormat = '0.#########'
        IntegersOnly = False
      end
      object Label_A2: TKwLabel
        Left = 8
        Top = 144
        Width = 300
        Height = 16
        AutoSize = False
        Caption = 'Stainless steel emissivity'
      end
      object Edit_A2: TKwNumericEdit
        Left = 320
        Top = 140
        Width = 110
        Height = 24
        DisplayFormat = '0.#########'
        IntegersOnly = False
      end
      object Label_Ae: TKwLabel
        Left = 8
        Top = 176
        Width = 300
        Height = 16
        AutoSize = False
        Caption = 'Aluminium foil emissivity'
      end
      object Edit_Ae: TKwNumericEdit
        Left = 320
        Top = 172
        Width = 110
        Height = 24
        DisplayFormat = '0.#########'
        IntegersOnly = False
      end
    end
    object TabSheet2: TKwTabSheet
      Caption = 'Standard test: Q(dT)'
      object RadioGroup_Wires: TKwRadioGroup
        Left = 8
        Top = 4
        Width = 436
        Height = 44
        Caption = 'Wires type'
        Columns = 2
        ItemIndex = 0
        Items.Strings = (
          'Type 1'
          'Type 2')
        OnChanging = RadioGroup_WiresChanging
      end
      object StringGrid_Wire: TKwStringGrid
        Left = 8
        Top = 54
        Width = 436
        Height = 160
        ColCount = 2
        DefaultColWidth = 100
        FixedCols = 0
        RowCount = 6
        FixedRows = 0
        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing]
        ScrollBars = ssNone
        OnKeyPress = StringGrid_WireKeyPress
        OnSelectCell = StringGrid_WireSelectCell
      end
    end
  end
  object DialogButtons: TKwDialogButtons
    Left = 0
    Top = 264
    Width = 460
    Height = 36
    HotTrack = True
    ModalResultOk = 0
    OnClickOk = Button_OKClick
  end
end
