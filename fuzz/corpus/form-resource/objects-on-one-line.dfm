object A: TtopAcliobject___etmenuitem object B: TB
  object C: TinlineC
   Font.Name = 'x'
  end
 end
 object D: TD
 end
end
