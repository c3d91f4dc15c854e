object A: TA
 object B: TB
  object C: TC
   Font.Name = 'x'
  end
 end
 object D: TD
 end
end
