object BrushDialog: TBrushDialog
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Pattern Color Editor'
  ClientWidth = 330
  ClientHeight = 250
  Position = poOwnerFormCenter
  OnClose = FormClose
  OnCreate = FormCreate
  OnShow = FormShow
  object LStyle: TListBox
    Left = 8
    Top = 8
    Width = 170
    Height = 234
    Style = lbOwnerDrawFixed
    ItemHeight = 16
    Items.Strings = (
      'Solid'
      'None'
      'Horizontal'
      'Vertical'
      'Diagonal'
      'Back Diagonal'
      'Cross'
      'Diagonal Cross'
      'Fill 80%'
      'Fill 60%'
      'Fill 40%'
      'Fill 20%'
      'Fill 10%'
      'Zig zag'
      'Vertical small'
      'Horiz. small'
      'Diag. small'
      'Back Diag. small'
      'Cross small'
      'Diag. Cross small'
      'Metal'
      'Wood'
      'Stone'
      'Clouds'
      'Grass'
      'Fire'
      'Snow')
    OnClick = LStyleClick
    OnDrawItem = LStyleDrawItem
  end
  object BColor: TButtonColor
    Left = 188
    Top = 8
    Width = 134
    Height = 25
    Caption = '&Color...'
  end
  object GroupBox1: TGroupBox
    Left = 188
    Top = 42
    Width = 134
    Height = 130
    Caption = 'Image:'
    object Image1: TImage
      Left = 10
      Top = 20
      Width = 114
      Height = 70
      Stretch = True
    end
    object Button1: TButton
      Left = 10
      Top = 96
      Width = 114
      Height = 25
      Caption = 'B&rowse...'
      OnClick = Button1Click
    end
  end
  object Button2: TButton
    Left = 188
    Top = 184
    Width = 134
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
  object Button3: TButton
    Left = 188
    Top = 216
    Width = 134
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    OnClick = Button3Click
  end
  object ImageMetal: TImage
    Left = 0
    Top = 0
    Width = 16
    Height = 16
    Visible = False
  end
  object ImageWood: TImage
    Left = 0
    Top = 0
    Width = 16
    Height = 16
    Visible = False
  end
  object ImageStone: TImage
    Left = 0
    Top = 0
    Width = 16
    Height = 16
    Visible = False
  end
  object ImageClouds: TImage
    Left = 0
    Top = 0
    Width = 16
    Height = 16
    Visible = False
  end
  object ImageGrass: TImage
    Left = 0
    Top = 0
    Width = 16
    Height = 16
    Visible = False
  end
  object ImageFire: TImage
    Left = 0
    Top = 0
    Width = 16
    Height = 16
    Visible = False
  end
  object ImageSnow: TImage
    Left = 0
    Top = 0
    Width = 16
    Height = 16
    Visible = False
  end
end
