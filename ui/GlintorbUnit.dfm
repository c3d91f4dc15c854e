object FmGlintorb: TFmGlintorb
  Left = 569
  Top = 304
  BorderStyle = bsToolWindow
  Caption = 'Glintorb'
  ClientHeight = 155
  ClientWidth = 156
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu
  OldCreateOrder = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 13
  object GlintorbBox: TPaintBox
    Left = 0
    Top = 0
    Width = 156
    Height = 155
    Align = alClient
    OnPaint = GlintorbBoxPaint
    OnTap = GlintorbBoxTap
  end
  object MainMenu: TMainMenu
    object MIGame: TMenuItem
      Caption = '&Game'
      object MINew: TMenuItem
        Caption = '&New'
        ShortCut = 16462
        OnClick = MINewClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object MIExit: TMenuItem
        Caption = 'E&xit'
        ShortCut = 16472
        OnClick = MIExitClick
      end
    end
    object MIHelp: TMenuItem
      Caption = 'Help'
      object MIInfo: TMenuItem
        Caption = 'Info'
        OnClick = MIInfoClick
      end
      object MIInstructions: TMenuItem
        Caption = 'Instructions'
        OnClick = MIInstructionsClick
      end
    end
  end
end
