inherited frmBaseRpt: TfrmBaseRpt
end
