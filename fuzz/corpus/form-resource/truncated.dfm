object F: TF
  Caption = 'a' +
