object ChartEditForm: TChartEditForm
  Left = 200
  Top = 120
  BorderIcons = [biSystemMenu]
  Caption = ''
  ClientWidth = 406
  ClientHeight = 320
  Position = poScreenCenter
  OnCreate = FormCreate
  OnShow = FormShow
  object Tree: TTreeView
    Left = 0
    Top = 0
    Width = 130
    Height = 286
    Align = alLeft
    Visible = False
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
    object TabChart: TTabSheet
      Caption = 'Chart'
      object SubPage: TPageControl
        Left = 0
        Top = 0
        Width = 398
        Height = 258
        Align = alClient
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
            end
          end
          object BAddGroup: TButton
            Left = 6
            Top = 4
            Width = 22
            Height = 21
            Caption = '+'
            Visible = False
          end
          object BDeleteGroup: TButton
            Left = 30
            Top = 4
            Width = 22
            Height = 21
            Caption = '-'
            Visible = False
          end
          object BRenameGroup: TButton
            Left = 54
            Top = 4
            Width = 22
            Height = 21
            Caption = '...'
            Visible = False
          end
          object CBNames: TCheckBox
            Left = 82
            Top = 6
            Width = 150
            Height = 17
            Caption = '&View Series Names'
            Visible = False
          end
          object LBSeries: TListBox
            Left = 6
            Top = 28
            Width = 270
            Height = 196
            ItemHeight = 24
            OnClick = LBSeriesClick
          end
          object BMoveUP: TSpeedButton
            Left = 282
            Top = 28
            Width = 23
            Height = 22
            OnClick = BMoveUPClick
          end
          object BMoveDown: TSpeedButton
            Left = 306
            Top = 28
            Width = 23
            Height = 22
            OnClick = BMoveDownClick
          end
          object BAddSeries: TButton
            Left = 282
            Top = 56
            Width = 90
            Height = 25
            Caption = '&Add...'
          end
          object BDeleteSeries: TButton
            Left = 282
            Top = 86
            Width = 90
            Height = 25
            Caption = '&Delete'
          end
          object BRenameSeries: TButton
            Left = 282
            Top = 116
            Width = 90
            Height = 25
            Caption = '&Title...'
          end
          object BCloneSeries: TButton
            Left = 282
            Top = 146
            Width = 90
            Height = 25
            Caption = 'C&lone'
          end
          object BChangeTypeSeries: TButton
            Left = 282
            Top = 176
            Width = 90
            Height = 25
            Caption = '&Change...'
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
end
