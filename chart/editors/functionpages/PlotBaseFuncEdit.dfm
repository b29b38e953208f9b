object BaseFunctionEditor: TBaseFunctionEditor
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'BaseFunctionEditor'
  ClientWidth = 300
  ClientHeight = 120
  Align = alClient
  OnCloseQuery = FormCloseQuery
  OnShow = FormShow
end
