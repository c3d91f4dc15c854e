OBJECT F: TF
  Hint = 
    'Use Y,X'#10#13 +
    'it''s'#255''
  Tag = $7FFFFFFF
  Style = [fsBold, fsItalic]
  Min = -2147483648
End
