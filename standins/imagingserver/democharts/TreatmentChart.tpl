<?xml version="1.0" encoding="UTF-8"?>
<TreatmentChart Name="Treatment Chart" Version="1" Locale="en">
	<PaperSetting PaperSize="A4" Orientation="Portrait" MarginTop="15" MarginBottom="15" MarginLeft="15" MarginRight="15" HeaderHeight="28" FooterHeight="14"/>
	<Header FontFamily="DejaVu Sans" FontSize="9pt" HorizontalAlignment="Left" VerticalAlignment="">
		<Label FontSize="14pt" FontStyle="Bold" FontColor="#1f4e79" ItemType="24" Left="0" Top="0" Width="110" Height="8" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label Content="Treatment Chart" FontSize="14pt" FontStyle="Bold" FontColor="#1f4e79" ItemType="0" Left="125" Top="0" Width="55" Height="8" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label Content="Patient:" FontSize="9pt" FontColor="#000000" ItemType="0" Left="0" Top="11" Width="26" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label FontSize="9pt" FontColor="#000000" ItemType="2" Left="26" Top="11" Width="60" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label Content="Chart No.:" FontSize="9pt" FontColor="#000000" ItemType="0" Left="90" Top="11" Width="25" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label FontSize="9pt" FontColor="#000000" ItemType="1" Left="115" Top="11" Width="30" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label Content="Date of Birth:" FontSize="9pt" FontColor="#000000" ItemType="0" Left="0" Top="18" Width="26" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label FontSize="9pt" FontColor="#000000" ItemType="4" Left="26" Top="18" Width="40" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label Content="Printed:" FontSize="9pt" FontColor="#000000" ItemType="0" Left="90" Top="18" Width="25" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label FontSize="9pt" FontColor="#000000" ItemType="6" Left="115" Top="18" Width="40" Height="6" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
	</Header>
	<Footer FontFamily="DejaVu Sans" FontSize="8pt" HorizontalAlignment="Left" VerticalAlignment="">
		<Line LineStyle="1" Stroke="#1f4e79" StrokeOpacity="1" StrokeThickness="0.500" X1="0" Y1="0" X2="180" Y2="0"/>
		<Label FontSize="8pt" FontColor="#404040" ItemType="26" Left="0" Top="2" Width="110" Height="5" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label FontSize="8pt" FontColor="#404040" ItemType="25" Left="0" Top="7" Width="60" Height="5" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<Label FontSize="8pt" FontColor="#404040" ItemType="30" Left="160" Top="2" Width="20" Height="5" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
	</Footer>
	<PageContent FontFamily="DejaVu Sans" FontSize="10pt" HorizontalAlignment="Left" VerticalAlignment="">
		<TextBox PlaceholderText="Treatment notes" Left="0" Top="2" Width="180" Height="40" Fill="" FillOpacity="0" LineStyle="1" Stroke="#808080" StrokeOpacity="1" StrokeThickness="1"><![CDATA[<p>Treatment plan:</p>]]></TextBox>
		<ToothBox Left="0" Top="46" Width="180" Height="60" Fill="" FillOpacity="0" LineStyle="0" Stroke="" StrokeOpacity="0" StrokeThickness="0"/>
		<TreatmentCategory PlaceholderText="Treatment category" Left="0" Top="110" Width="180" Height="12" Fill="" FillOpacity="0" LineStyle="1" Stroke="#808080" StrokeOpacity="1" StrokeThickness="1">
			<Category1></Category1>
			<Category2></Category2>
			<Category3></Category3>
		</TreatmentCategory>
		<Annotations/>
	</PageContent>
</TreatmentChart>
