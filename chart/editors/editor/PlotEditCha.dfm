object ChartEditForm: TChartEditForm
  Left = 200
  Top = 120
  BorderIcons = [biSystemMenu]
  Caption = ''
  ClientWidth = 406
  ClientHeight = 320
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnResize = FormResize
  OnShow = FormShow
  object Tree: TTreeView
    Left = 0
    Top = 0
    Width = 130
    Height = 286
    Align = alLeft
    Visible = False
    OnChange = TreeChange
    OnChanging = TreeChanging
  end
  object TreeSplitter: TSplitter
    Left = 130
    Top = 0
    Width = 3
    Height = 286
    Visible = False
  end
  object PanBottom: TPanel
    Left = 0
    Top = 286
    Width = 406
    Height = 34
    Align = alBottom
    BevelOuter = bvNone
    object ButtonHelp: TButton
      Left = 6
      Top = 5
      Width = 75
      Height = 25
      Caption = '&Help...'
      Visible = False
      OnClick = ButtonHelpClick
    end
    object BClose: TButton
      Left = 325
      Top = 5
      Width = 75
      Height = 25
      Caption = 'Close'
      Default = True
      Cancel = True
      OnClick = BCloseClick
    end
  end
  object MainPage: TPageControl
    Left = 0
    Top = 0
    Width = 406
    Height = 286
    Align = alClient
    OnChange = MainPageChange
    OnChanging = MainPageChanging
    object TabChart: TTabSheet
      Caption = 'Chart'
      object SubPage: TPageControl
        Left = 0
        Top = 0
        Width = 398
        Height = 258
        Align = alClient
        OnChange = SubPageChange
        OnChanging = SubPageChanging
        object TabSeriesList: TTabSheet
          Caption = 'Series'
          object PanelGroups: TPanel
            Left = 0
            Top = 0
            Width = 100
            Height = 230
            Align = alLeft
            BevelOuter = bvNone
            Visible = False
            object Groups: TCheckListBox
              Left = 0
              Top = 0
              Width = 100
              Height = 230
              Align = alClient
              OnClick = GroupsClick
              OnClickCheck = GroupsClickCheck
              OnDragDrop = GroupsDragDrop
              OnDragOver = GroupsDragOver
            end
          end
          object GroupsSplitter: TSplitter
            Left = 100
            Top = 0
            Width = 3
            Height = 230
            Visible = False
          end
          object PanelSeriesList: TPanel
            Left = 0
            Top = 0
            Width = 398
            Height = 230
            Align = alClient
            BevelOuter = bvNone
            object BAddGroup: TButton
              Left = 6
              Top = 4
              Width = 22
              Height = 21
              Caption = '+'
              Visible = False
              OnClick = BAddGroupClick
            end
            object BDeleteGroup: TButton
              Left = 30
              Top = 4
              Width = 22
              Height = 21
              Caption = '-'
              Visible = False
              OnClick = BDeleteGroupClick
            end
            object BRenameGroup: TButton
              Left = 54
              Top = 4
              Width = 22
              Height = 21
              Caption = '...'
              Visible = False
              OnClick = BRenameGroupClick
            end
            object CBNames: TCheckBox
              Left = 82
              Top = 6
              Width = 150
              Height = 17
              Caption = '&View Series Names'
              Visible = False
              OnClick = CBNamesClick
            end
            object BMoveUP: TSpeedButton
              Left = 282
              Top = 28
              Anchors = [akTop, akRight]
              Width = 23
              Height = 22
              OnClick = BMoveUPClick
            end
            object BMoveDown: TSpeedButton
              Left = 306
              Top = 28
              Anchors = [akTop, akRight]
              Width = 23
              Height = 22
              OnClick = BMoveDownClick
            end
            object BAddSeries: TButton
              Left = 282
              Top = 56
              Anchors = [akTop, akRight]
              Width = 90
              Height = 25
              Caption = '&Add...'
              OnClick = BAddSeriesClick
            end
            object BDeleteSeries: TButton
              Left = 282
              Top = 86
              Anchors = [akTop, akRight]
              Width = 90
              Height = 25
              Caption = '&Delete'
              OnClick = BDeleteSeriesClick
            end
            object BRenameSeries: TButton
              Left = 282
              Top = 116
              Anchors = [akTop, akRight]
              Width = 90
              Height = 25
              Caption = '&Title...'
              OnClick = BRenameSeriesClick
            end
            object BCloneSeries: TButton
              Left = 282
              Top = 146
              Anchors = [akTop, akRight]
              Width = 90
              Height = 25
              Caption = 'C&lone'
              OnClick = BCloneSeriesClick
            end
            object BChangeTypeSeries: TButton
              Left = 282
              Top = 176
              Anchors = [akTop, akRight]
              Width = 90
              Height = 25
              Caption = '&Change...'
              OnClick = BChangeTypeSeriesClick
            end
          end
        end
        object TabGeneral: TTabSheet
          Caption = 'General'
        end
        object TabAxis: TTabSheet
          Caption = 'Axis'
        end
        object TabTitle: TTabSheet
          Caption = 'Titles'
        end
        object TabLegend: TTabSheet
          Caption = 'Legend'
        end
        object TabPanel: TTabSheet
          Caption = 'Panel'
        end
        object TabPaging: TTabSheet
          Caption = 'Paging'
        end
        object TabWalls: TTabSheet
          Caption = 'Walls'
        end
        object Tab3D: TTabSheet
          Caption = '3D'
        end
      end
    end
    object TabSeries: TTabSheet
      Caption = 'Series'
    end
    object TabData: TTabSheet
      Caption = 'Data'
      object PanelData: TPanel
        Left = 0
        Top = 232
        Width = 398
        Height = 26
        Align = alBottom
        BevelOuter = bvNone
        object SBLabels: TSpeedButton
          Left = 168
          Top = 2
          Width = 23
          Height = 22
          AllowAllUp = True
          GroupIndex = 1
          Down = True
          Caption = 'L'
          Hint = 'Show labels'
          ShowHint = True
          OnClick = SBLabelsClick
        end
        object SBColors: TSpeedButton
          Left = 192
          Top = 2
          Width = 23
          Height = 22
          AllowAllUp = True
          GroupIndex = 2
          Caption = 'C'
          Hint = 'Show colors'
          ShowHint = True
          OnClick = SBColorsClick
        end
        object SB3D: TSpeedButton
          Left = 216
          Top = 2
          Width = 23
          Height = 22
          AllowAllUp = True
          GroupIndex = 3
          Caption = 'Z'
          Hint = 'XYZ series'
          ShowHint = True
          OnClick = SB3DClick
        end
        object SBXValues: TSpeedButton
          Left = 240
          Top = 2
          Width = 23
          Height = 22
          AllowAllUp = True
          GroupIndex = 4
          Caption = 'X'
          Hint = 'Show X values'
          ShowHint = True
          OnClick = SBXValuesClick
        end
      end
    end
    object TabTools: TTabSheet
      Caption = 'Tools'
    end
    object TabExport: TTabSheet
      Caption = 'Export'
    end
    object TabPrint: TTabSheet
      Caption = 'Print'
    end
  end
  object PopupData: TPopupMenu
    OnPopup = PopupDataPopup
    object MIEditColor: TMenuItem
      Caption = '&Edit Color...'
      OnClick = MIEditColorClick
    end
    object MIDefaultColor: TMenuItem
      Caption = 'Default &Color'
      OnClick = MIDefaultColorClick
    end
    object MINullPoint: TMenuItem
      Caption = 'Make &null point'
      OnClick = MINullPointClick
    end
    object MISeparator1: TMenuItem
      Caption = '-'
    end
    object MIAppendRow: TMenuItem
      Caption = '&Append row'
      OnClick = MIAppendRowClick
    end
    object MIDeleteRow: TMenuItem
      Caption = '&Delete row'
      OnClick = MIDeleteRowClick
    end
    object MISeparator2: TMenuItem
      Caption = '-'
    end
    object MITextFont: TMenuItem
      Caption = '&Text font...'
      OnClick = MITextFontClick
    end
  end
end
