inherited frmBaseOpt: TfrmBaseOpt
  Width = 587
  Height = 456
end
