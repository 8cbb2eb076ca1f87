inherited frmGldp41: TfrmGldp41
  OnCreate = FormCreate
end
