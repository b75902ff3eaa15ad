body {
  font-family: "Times New Roman", serif;
  font-size: %BASESIZE%;
  background: #FFFFFF;
  color: #000000;
  margin: 8px 12px;
}
h2 { font-size: 160%; margin: 0.4em 0; }
h3 { font-size: 135%; }
h4 { font-size: 120%; }
td, th, p, li, dd, dt { font-size: %BASESIZE%; }
a { color: #0645AD; }
a.existlink { text-decoration: none; }
a.existlink:hover { text-decoration: underline; }
img.noborder { border: 0; }
td.NavMenu {
  background: #EEF2F8;
  border: 1px solid #AABBDD;
  font-family: Arial, sans-serif;
}
table.article { border: 0; }
table.pic { float: right; margin: 0 0 8px 12px; border: 1px solid #CCCCCC; background: #F8F8F8; }
td.picdesc { font-size: 85%; text-align: center; }
.vrezka { border: 1px solid #AAAAAA; background: #F5F5EB; padding: 6px; margin: 6px; }
pre { font-family: "Courier New", monospace; }
