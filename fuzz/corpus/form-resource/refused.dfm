object F: TF
  Picture.Data = {0A0B}
  Items = <>
  Scale = 1.5e3
end
